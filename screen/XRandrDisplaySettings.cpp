#include "XRandrDisplaySettings.h"

#include <X11/extensions/Xrandr.h>
#include <cstdlib>
#include <optional>

namespace {

struct ConfigDeleter {
    void operator()(XRRScreenConfiguration* config) const { XRRFreeScreenConfigInfo(config); }
};
using ScreenConfig = std::unique_ptr<XRRScreenConfiguration, ConfigDeleter>;

struct OfferedSize {
    int sizeIndex = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<short> rates;
};

// The screen's state as one XRandR query reports it.
struct ScreenState {
    ScreenConfig config;
    std::vector<OfferedSize> sizes;
    int currentSize = 0;
    Rotation rotation = RR_Rotate_0;
    short currentRate = 0;
};

bool sideways(Rotation rotation) {
    return rotation & (RR_Rotate_90 | RR_Rotate_270);
}

std::optional<ScreenState> queryScreen(const XConnection& connection) {
    ScreenState state;
    state.config.reset(XRRGetScreenInfo(connection.display(), connection.root()));
    if (!state.config)
        return std::nullopt;
    XRRScreenConfiguration* config = state.config.get();
    state.currentSize = XRRConfigCurrentConfiguration(config, &state.rotation);
    state.currentRate = XRRConfigCurrentRate(config);
    int sizeCount = 0;
    const XRRScreenSize* sizes = XRRConfigSizes(config, &sizeCount);
    for (int i = 0; i < sizeCount; ++i) {
        OfferedSize offered{i, uint32_t(sizes[i].width), uint32_t(sizes[i].height), {}};
        if (sideways(state.rotation))
            std::swap(offered.width, offered.height);
        int rateCount = 0;
        const short* rates = XRRConfigRates(config, i, &rateCount);
        offered.rates.assign(rates, rates + rateCount);
        state.sizes.push_back(std::move(offered));
    }
    if (state.currentSize < 0 || state.currentSize >= sizeCount)
        return std::nullopt;
    return state;
}

short nearestRate(const std::vector<short>& rates, uint32_t wanted) {
    short best = rates.front();
    for (short rate : rates)
        if (std::abs(int64_t(rate) - int64_t(wanted)) < std::abs(int64_t(best) - int64_t(wanted)))
            best = rate;
    return best;
}

// Frequencies 0 and 1 stand for the display's default rate.
short chosenRate(const DEVMODEA& record, const std::vector<short>& rates) {
    if (!(record.dmFields & DM_DISPLAYFREQUENCY) || record.dmDisplayFrequency <= 1)
        return rates.front();
    return nearestRate(rates, record.dmDisplayFrequency);
}

} // namespace

std::unique_ptr<XRandrDisplaySettings> XRandrDisplaySettings::open(const std::string& displayName) {
    auto connection = std::make_unique<XConnection>(displayName);
    int eventBase = 0;
    int errorBase = 0;
    if (!connection->isOpen() || !XRRQueryExtension(connection->display(), &eventBase, &errorBase))
        return nullptr;
    return std::unique_ptr<XRandrDisplaySettings>(new XRandrDisplaySettings(std::move(connection)));
}

XRandrDisplaySettings::XRandrDisplaySettings(std::unique_ptr<XConnection> connection)
    : connection_(std::move(connection)) {
    // Size changes reach this connection as events; Screen() applies them before it reads.
    XRRSelectInput(connection_->display(), connection_->root(), RRScreenChangeNotifyMask);
}

uint32_t XRandrDisplaySettings::bitsPerPixel() const {
    Display* display = connection_->display();
    const int depth = DefaultDepth(display, DefaultScreen(display));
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
    const std::optional<ScreenState> state = queryScreen(*connection_);
    if (!state)
        return modes;
    const uint32_t bits = bitsPerPixel();
    for (const OfferedSize& size : state->sizes)
        for (short rate : size.rates)
            modes.push_back({size.width, size.height, bits, uint32_t(rate)});
    return modes;
}

int32_t XRandrDisplaySettings::EnumDisplaySettingsA(const char*, int32_t modeNum, DEVMODEA& mode) {
    if (modeNum == ENUM_CURRENT_SETTINGS) {
        const std::optional<ScreenState> state = queryScreen(*connection_);
        if (!state)
            return 0;
        const OfferedSize& size = state->sizes[std::size_t(state->currentSize)];
        fillDevMode(mode, {size.width, size.height, bitsPerPixel(), uint32_t(state->currentRate)});
        return 1;
    }
    if (modeNum == 0)
        listed_ = offeredModes();
    if (modeNum < 0 || std::size_t(modeNum) >= listed_.size())
        return 0;
    fillDevMode(mode, listed_[std::size_t(modeNum)]);
    return 1;
}

int32_t XRandrDisplaySettings::ChangeDisplaySettingsA(DEVMODEA& mode, uint32_t flags) {
    if (flags != 0)
        return DISP_CHANGE_BADFLAGS;
    std::optional<ScreenState> state = queryScreen(*connection_);
    if (!state)
        return DISP_CHANGE_FAILED;
    const OfferedSize& current = state->sizes[std::size_t(state->currentSize)];
    const uint32_t width = (mode.dmFields & DM_PELSWIDTH) ? mode.dmPelsWidth : current.width;
    const uint32_t height = (mode.dmFields & DM_PELSHEIGHT) ? mode.dmPelsHeight : current.height;
    const OfferedSize* target = nullptr;
    for (const OfferedSize& size : state->sizes)
        if (!target && size.width == width && size.height == height)
            target = &size;
    if (!target)
        return DISP_CHANGE_BADMODE;

    Display* display = connection_->display();
    Status status = RRSetConfigSuccess;
    if (target->rates.empty()) {
        status = XRRSetScreenConfig(display, state->config.get(), connection_->root(),
                                    target->sizeIndex, state->rotation, CurrentTime);
    } else {
        const short rate = chosenRate(mode, target->rates);
        if (target->sizeIndex == state->currentSize && rate == state->currentRate)
            return DISP_CHANGE_SUCCESSFUL;
        status = XRRSetScreenConfigAndRate(display, state->config.get(), connection_->root(),
                                           target->sizeIndex, state->rotation, rate, CurrentTime);
    }
    XSync(display, False);
    return status == RRSetConfigSuccess ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
}

ScreenTwips XRandrDisplaySettings::Screen() {
    Display* display = connection_->display();
    // The size Xlib keeps for the screen is brought up to date only by handling the change
    // notifications; the round trip makes sure every earlier one has arrived.
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        XRRUpdateConfiguration(&event);
    }
    const int screen = DefaultScreen(display);
    return screenTwips(QSize(DisplayWidth(display, screen), DisplayHeight(display, screen)));
}
