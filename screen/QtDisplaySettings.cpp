/*
 * Presents the primary screen's current state as a fixed list of one mode. Each call reads the
 * screen afresh, so a change made by the desktop shows at once. Without a primary screen the mode
 * is all zeros.
 */
#include "QtDisplaySettings.h"

#include "DisplayMode.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

DisplayMode currentMode() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize size = screen->geometry().size();
    // Rounds to whole hertz, so a 59.94 Hz screen is listed as 60 and a request for 60 matches it.
    return {uint32_t(size.width()), uint32_t(size.height()), uint32_t(screen->depth()),
            uint32_t(std::lround(screen->refreshRate()))};
}

// A member whose flag is missing from dmFields matches whatever its value.
bool asksFor(const DEVMODEA& record, const DisplayMode& mode) {
    return (!(record.dmFields & DM_PELSWIDTH) || record.dmPelsWidth == mode.width) &&
           (!(record.dmFields & DM_PELSHEIGHT) || record.dmPelsHeight == mode.height) &&
           (!(record.dmFields & DM_BITSPERPEL) || record.dmBitsPerPel == mode.bitsPerPixel) &&
           (!(record.dmFields & DM_DISPLAYFREQUENCY) ||
            record.dmDisplayFrequency == mode.frequency);
}

} // namespace

int32_t QtDisplaySettings::EnumDisplaySettingsA(const char*, int32_t modeNum, DEVMODEA& mode) {
    // A caller counting up from 0 gets one mode and then 0 at mode 1, which ends its loop.
    if (modeNum != ENUM_CURRENT_SETTINGS && modeNum != 0)
        return 0;
    fillDevMode(mode, currentMode());
    return 1;
}

int32_t QtDisplaySettings::ChangeDisplaySettingsA(DEVMODEA& mode, uint32_t flags) {
    if (flags != 0)
        return DISP_CHANGE_BADFLAGS;
    return asksFor(mode, currentMode()) ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_BADMODE;
}

ScreenTwips QtDisplaySettings::Screen() {
    const DisplayMode mode = currentMode();
    return screenTwips(QSize(int(mode.width), int(mode.height)));
}
