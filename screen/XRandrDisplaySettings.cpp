/*
 * Presents the primary monitor through calls shaped like the Windows display settings functions.
 * Its state is read from the server, apart from two things kept between calls: the mode list made
 * when index 0 is asked for, and the layout in force before the first change. A change request is
 * turned into a complete layout, compared with the present one, announced to the journal and then
 * applied under a server grab.
 */
#include "XRandrDisplaySettings.h"

#include "TakeoverJournal.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <cmath>

namespace {

// Monitors often run at fractional rates while a DEVMODEA holds whole hertz: 59.94 becomes 60.
uint32_t wholeHertz(double rate) {
    return uint32_t(std::lround(rate));
}

// Frequencies 0 and 1 stand for the display's default rate.
bool anyRate(const DEVMODEA& record) {
    return !(record.dmFields & DM_DISPLAYFREQUENCY) || record.dmDisplayFrequency <= 1;
}

bool fits(const DEVMODEA& record, uint32_t width, uint32_t height, const OutputMode& mode) {
    return mode.width == width && mode.height == height &&
           (anyRate(record) || wholeHertz(mode.rate) == record.dmDisplayFrequency);
}

// The mode of that size at the rate nearest the one asked for; the first one listed (the
// preferred) among equals, and for the default rate.
const OutputMode* nearestRate(const std::vector<OutputMode>& offered, uint32_t width,
                              uint32_t height, const DEVMODEA& record) {
    const OutputMode* best = nullptr;
    const double wanted = record.dmDisplayFrequency;
    for (const OutputMode& mode : offered) {
        if (mode.width != width || mode.height != height)
            continue;
        // There is no limit on the distance: with 60 and 75 Hz offered, a wish for 70 takes 75 (5
        // away against 10), and a wish for 144 takes 75 as well.
        if (!best ||
            (!anyRate(record) && std::abs(mode.rate - wanted) < std::abs(best->rate - wanted)))
            best = &mode;
    }
    return best;
}

} // namespace

std::unique_ptr<XRandrDisplaySettings> XRandrDisplaySettings::open(const std::string& displayName,
                                                                   TakeoverJournal* journal) {
    auto connection = std::make_unique<XConnection>(displayName);
    if (!connection->isOpen())
        return nullptr;
    std::unique_ptr<XRandrDisplaySettings> settings(
        new XRandrDisplaySettings(std::move(connection), journal));
    if (!settings->primary_.available() || !settings->primary_.Read())
        return nullptr;
    return settings;
}

XRandrDisplaySettings::XRandrDisplaySettings(std::unique_ptr<XConnection> connection,
                                             TakeoverJournal* journal)
    : connection_(std::move(connection)), primary_(*connection_), journal_(journal) {}

uint32_t XRandrDisplaySettings::bitsPerPixel() const {
    Display* display = connection_->display();
    const int depth = DefaultDepth(display, DefaultScreen(display));
    // Depth counts the bits that carry colour, the pixmap format those a pixel occupies: depth 24
    // is commonly stored in 32. Without a matching format the depth itself is returned.
    uint32_t bits = uint32_t(depth);
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth)
            bits = uint32_t(formats[i].bits_per_pixel);
    if (formats)
        XFree(formats);
    return bits;
}

std::vector<DisplayMode> XRandrDisplaySettings::offeredModes() const {
    std::vector<DisplayMode> modes;
    const std::optional<PrimaryState> state = primary_.Read();
    if (!state)
        return modes;
    const uint32_t bits = bitsPerPixel();
    for (const OutputMode& offered : state->offered) {
        // Rounding can make two modes look alike, such as 59.94 and 60 Hz at one size; the first
        // is kept.
        const DisplayMode mode{offered.width, offered.height, bits, wholeHertz(offered.rate)};
        if (std::find(modes.begin(), modes.end(), mode) == modes.end())
            modes.push_back(mode);
    }
    return modes;
}

int32_t XRandrDisplaySettings::EnumDisplaySettingsA(const char*, int32_t modeNum, DEVMODEA& mode) {
    if (modeNum == ENUM_CURRENT_SETTINGS) {
        const std::optional<PrimaryState> state = primary_.Read();
        if (!state)
            return 0;
        fillDevMode(mode, {state->mode.width, state->mode.height, bitsPerPixel(),
                           wholeHertz(state->mode.rate)});
        return 1;
    }
    // Index 0 takes a new snapshot and higher indexes read from it, so an enumeration has to begin
    // at 0 and is not disturbed by modes changing midway.
    if (modeNum == 0)
        listed_ = offeredModes();
    if (modeNum < 0 || std::size_t(modeNum) >= listed_.size())
        return 0;
    fillDevMode(mode, listed_[std::size_t(modeNum)]);
    return 1;
}

std::optional<PrimaryLayout> XRandrDisplaySettings::requested(const DEVMODEA& record,
                                                              const PrimaryState& now) const {
    const uint32_t width = (record.dmFields & DM_PELSWIDTH) ? record.dmPelsWidth : now.mode.width;
    const uint32_t height =
        (record.dmFields & DM_PELSHEIGHT) ? record.dmPelsHeight : now.mode.height;
    // The starting mode is tried first, so that asking for it brings back the exact layout from
    // before the first change, its screen size included, instead of a computed one.
    if (start_ && fits(record, width, height, start_->mode))
        return start_->layout;
    if (fits(record, width, height, now.mode))
        return now.layout;
    const OutputMode* chosen = nearestRate(now.offered, width, height, record);
    if (!chosen)
        return std::nullopt;
    CrtcSetting crtc = now.layout.crtc;
    crtc.mode = chosen->id;
    return PrimaryLayout{crtc, primary_.Fitting(crtc)};
}

int32_t XRandrDisplaySettings::ChangeDisplaySettingsA(DEVMODEA& mode, uint32_t flags) {
    if (flags != 0)
        return DISP_CHANGE_BADFLAGS;
    const std::optional<PrimaryState> now = primary_.Read();
    if (!now)
        return DISP_CHANGE_FAILED;
    const std::optional<PrimaryLayout> wanted = requested(mode, *now);
    if (!wanted)
        return DISP_CHANGE_BADMODE;
    if (*wanted == now->layout)
        return DISP_CHANGE_SUCCESSFUL;
    // Set once, before the first real change. The journal therefore hears the starting layout as
    // the one before at each step: going from 1920x1080 to 1280x720 and on to 800x600 reports
    // 1920x1080 both times.
    if (!start_)
        start_ = Start{now->layout, now->mode};
    if (journal_)
        journal_->ModeChanging(start_->layout, *wanted);
    const ServerGrab grab(*connection_);
    return primary_.Apply(*wanted) ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
}

// The size is that of the primary's mode, not of the X screen, which may span several monitors.
ScreenTwips XRandrDisplaySettings::Screen() {
    const std::optional<PrimaryState> state = primary_.Read();
    if (!state)
        return {};
    return screenTwips(QSize(int(state->mode.width), int(state->mode.height)));
}
