#include "ChangeRes.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Nearest whole number, a value exactly halfway going to the even neighbour (the default
// floating-point rounding mode).
int64_t roundHalfEven(float value) {
    return std::lrint(value);
}

// Pixels from twips: both rounded first, then a truncating division. A twips-per-pixel
// value that rounds to 0 would divide by zero; such a screen counts as 0 pixels wide.
int32_t pixelsFromTwips(float twips, float twipsPerPixel) {
    const int64_t divisor = roundHalfEven(twipsPerPixel);
    if (divisor == 0)
        return 0;
    return static_cast<int32_t>(roundHalfEven(twips) / divisor);
}

DEVMODEA zeroedRecord() {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    return mode;
}

uint32_t low16(uint32_t value) {
    return value & 0xFFFFu;
}

} // namespace

std::string ChangeRes::GetScreenRes() {
    DEVMODEA mode = zeroedRecord();
    settings_.EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, mode);
    SavedBpp = static_cast<int16_t>(low16(mode.dmBitsPerPel));
    SavedFrequency = static_cast<int32_t>(mode.dmDisplayFrequency);

    const ScreenTwips screen = settings_.Screen();
    SavedWidth = pixelsFromTwips(screen.widthTwips, screen.twipsPerPixelX);
    SavedHeight = pixelsFromTwips(screen.heightTwips, screen.twipsPerPixelY);
    return std::to_string(SavedWidth) + "x" + std::to_string(SavedHeight);
}

void ChangeRes::SetScreenRes(int32_t width, int32_t height, int16_t bitsPerPixel,
                             int32_t frequency) {
    DEVMODEA mode = zeroedRecord();
    // The index is 16 bits wide: a platform listing more modes than it can count ends the
    // enumeration at the largest index rather than wrapping round to negative numbers.
    for (int16_t modeIndex = 0;; ++modeIndex) {
        const int32_t found = settings_.EnumDisplaySettingsA(nullptr, modeIndex, mode);
        if (low16(static_cast<uint32_t>(found)) == 0 ||
            modeIndex == std::numeric_limits<int16_t>::max())
            break;
    }
    mode.dmPelsWidth = static_cast<uint32_t>(width);
    mode.dmPelsHeight = static_cast<uint32_t>(height);
    mode.dmBitsPerPel = low16(static_cast<uint16_t>(bitsPerPixel));
    mode.dmDisplayFrequency = static_cast<uint32_t>(frequency);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    settings_.ChangeDisplaySettingsA(mode, 0);
}
