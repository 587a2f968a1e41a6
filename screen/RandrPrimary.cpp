/*
 * Reads and changes the primary output's CRTC and the X screen's size through RandR. Read gathers
 * the layout in force and the modes on offer, Fitting works out the screen size that a planned
 * CRTC setting needs, and Apply carries out a whole layout. They share the extent and growth
 * helpers, which keep the screen large enough for the CRTCs that are on. Screen sizes come from
 * Xlib's own record, which currentScreen brings up to date first.
 */
#include "RandrPrimary.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct ResourcesDeleter {
    void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
using Resources = std::unique_ptr<XRRScreenResources, ResourcesDeleter>;

struct CrtcDeleter {
    void operator()(XRRCrtcInfo* info) const { XRRFreeCrtcInfo(info); }
};
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, CrtcDeleter>;

struct OutputDeleter {
    void operator()(XRROutputInfo* info) const { XRRFreeOutputInfo(info); }
};
using OutputInfo = std::unique_ptr<XRROutputInfo, OutputDeleter>;

Resources resources(const XConnection& connection) {
    // The "Current" form returns what the server already knows, without the slow probing of
    // outputs that XRRGetScreenResources may cause.
    return Resources(XRRGetScreenResourcesCurrent(connection.display(), connection.root()));
}

bool sideways(unsigned rotation) {
    return rotation & (RR_Rotate_90 | RR_Rotate_270);
}

const XRRModeInfo* findMode(const XRRScreenResources& res, RRMode id) {
    for (int i = 0; i < res.nmode; ++i)
        if (res.modes[i].id == id)
            return &res.modes[i];
    return nullptr;
}

// Pixel clock divided by the pixels in one full scan, blanking included: 148500000 / (2200 * 1125)
// = 60. Interlacing halves the lines per field and so doubles the rate; double scan does the
// reverse. Zero totals give 0 rather than a division by zero.
double refreshRate(const XRRModeInfo& mode) {
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan)
        lines *= 2;
    if (mode.modeFlags & RR_Interlace)
        lines /= 2;
    if (mode.hTotal == 0 || lines == 0)
        return 0;
    return double(mode.dotClock) / (double(mode.hTotal) * lines);
}

OutputMode outputMode(const XRRModeInfo& mode, unsigned rotation) {
    OutputMode shown{mode.id, mode.width, mode.height, refreshRate(mode)};
    // Modes list their size unrotated; a 1920x1080 mode turned by 90 degrees covers 1080x1920 of
    // the screen.
    if (sideways(rotation))
        std::swap(shown.width, shown.height);
    return shown;
}

// The output that is primary and on, else the first connected output that is on.
RROutput primaryOutput(const XConnection& connection, const XRRScreenResources& res) {
    const RROutput named = XRRGetOutputPrimary(connection.display(), connection.root());
    RROutput fallback = None;
    for (int i = 0; i < res.noutput; ++i) {
        const OutputInfo info(XRRGetOutputInfo(
            connection.display(), const_cast<XRRScreenResources*>(&res), res.outputs[i]));
        // An output without a CRTC is off, so even the named primary is passed over here and the
        // fallback is used.
        if (!info || info->crtc == None)
            continue;
        if (res.outputs[i] == named)
            return named;
        if (fallback == None && info->connection == RR_Connected)
            fallback = res.outputs[i];
    }
    return fallback;
}

struct Extent {
    int right = 0;
    int bottom = 0;
};

// How far right and down the CRTCs reach, the primary's set as `primary` says.
Extent crtcExtent(const XConnection& connection, const XRRScreenResources& res,
                  const CrtcSetting& primary) {
    Extent extent;
    const auto reach = [&extent](int x, int y, unsigned width, unsigned height) {
        extent.right = std::max(extent.right, x + int(width));
        extent.bottom = std::max(extent.bottom, y + int(height));
    };
    for (int i = 0; i < res.ncrtc; ++i) {
        // The primary is measured from the planned setting and not from the server, so the extent
        // is the one after the change. A mode that is not in the list adds nothing.
        if (res.crtcs[i] == primary.crtc) {
            if (const XRRModeInfo* mode = findMode(res, primary.mode)) {
                const OutputMode shown = outputMode(*mode, primary.rotation);
                reach(primary.x, primary.y, shown.width, shown.height);
            }
            continue;
        }
        const CrtcInfo info(XRRGetCrtcInfo(connection.display(),
                                           const_cast<XRRScreenResources*>(&res), res.crtcs[i]));
        // Width and height in the CRTC's info already allow for its rotation, so no swap is needed
        // here.
        if (info && info->mode != None)
            reach(info->x, info->y, info->width, info->height);
    }
    return extent;
}

// Scales millimetres with pixels: 2560 pixels against a reference of 508 mm for 1920 give 677.
// Without a usable reference width the millimetres are returned unscaled.
int scaled(int pixels, int referenceMm, int referencePixels) {
    if (referencePixels <= 0)
        return referenceMm;
    return int(std::lround(double(pixels) * referenceMm / referencePixels));
}

// `size` at least `width` by `height` and the server's least size; millimetres of a grown
// side keep the dots per inch of `dpiOf`.
ScreenSize grownTo(ScreenSize size, int width, int height, const ScreenSize& dpiOf,
                   const XConnection& connection) {
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    XRRGetScreenSizeRange(connection.display(), connection.root(), &minWidth, &minHeight, &maxWidth,
                          &maxHeight);
    width = std::max(width, minWidth);
    height = std::max(height, minHeight);
    // Each side is treated alone and never shrinks; one that is already large enough keeps its
    // millimetres too.
    if (size.width < width) {
        size.width = width;
        size.mmWidth = scaled(width, dpiOf.mmWidth, dpiOf.width);
    }
    if (size.height < height) {
        size.height = height;
        size.mmHeight = scaled(height, dpiOf.mmHeight, dpiOf.height);
    }
    return size;
}

void setScreenSize(const XConnection& connection, const ScreenSize& size) {
    XRRSetScreenSize(connection.display(), connection.root(), size.width, size.height, size.mmWidth,
                     size.mmHeight);
}

} // namespace

RandrPrimary::RandrPrimary(const XConnection& connection) : connection_(connection) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    Display* display = connection_.display();
    // CRTCs and outputs came with RandR 1.2, so an older server counts as having none of this.
    available_ = display && XRRQueryExtension(display, &eventBase, &errorBase) &&
                 XRRQueryVersion(display, &major, &minor) &&
                 (major > 1 || (major == 1 && minor >= 2));
    // Size changes reach this connection as events; currentScreen() applies them.
    if (available_)
        XRRSelectInput(display, connection_.root(), RRScreenChangeNotifyMask);
}

ScreenSize RandrPrimary::currentScreen() const {
    Display* display = connection_.display();
    // Xlib keeps the screen's size up to date only by handling the change notifications; the
    // round trip makes sure every earlier one has arrived.
    XSync(display, False);
    // Takes every queued event off this connection, whatever its type, so nothing else can rely on
    // finding its events there afterwards.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        XRRUpdateConfiguration(&event);
    }
    const int screen = DefaultScreen(display);
    return {DisplayWidth(display, screen), DisplayHeight(display, screen),
            DisplayWidthMM(display, screen), DisplayHeightMM(display, screen)};
}

std::optional<PrimaryState> RandrPrimary::Read() const {
    if (!available_)
        return std::nullopt;
    const Resources res = resources(connection_);
    if (!res)
        return std::nullopt;
    const RROutput output = primaryOutput(connection_, *res);
    if (output == None)
        return std::nullopt;
    Display* display = connection_.display();
    const OutputInfo outputInfo(XRRGetOutputInfo(display, res.get(), output));
    const CrtcInfo crtcInfo(XRRGetCrtcInfo(display, res.get(), outputInfo->crtc));
    if (!crtcInfo || crtcInfo->mode == None)
        return std::nullopt;
    const XRRModeInfo* current = findMode(*res, crtcInfo->mode);
    if (!current)
        return std::nullopt;

    PrimaryState state;
    // The output ids are copied because crtcInfo frees its array when this method returns.
    state.layout.crtc = {
        outputInfo->crtc,
        crtcInfo->mode,
        crtcInfo->x,
        crtcInfo->y,
        crtcInfo->rotation,
        std::vector<unsigned long>(crtcInfo->outputs, crtcInfo->outputs + crtcInfo->noutput)};
    state.layout.screen = currentScreen();
    state.mode = outputMode(*current, crtcInfo->rotation);
    // The offered modes are turned by the rotation in force, so their sizes compare directly with
    // state.mode.
    for (int i = 0; i < outputInfo->nmode; ++i)
        if (const XRRModeInfo* mode = findMode(*res, outputInfo->modes[i]))
            state.offered.push_back(outputMode(*mode, crtcInfo->rotation));
    return state;
}

ScreenSize RandrPrimary::Fitting(const CrtcSetting& crtc) const {
    const Resources res = resources(connection_);
    if (!res)
        return currentScreen();
    const Extent extent = crtcExtent(connection_, *res, crtc);
    const ScreenSize current = currentScreen();
    // Starting from zero makes both sides grow to just what is needed, so the result may be
    // smaller than the current screen. If a lone monitor at 0,0 goes from 1920x1080 to 1280x720,
    // the width becomes 1280 and 508 mm become 339, unless the server's minimum is larger.
    return grownTo({0, 0, 0, 0}, extent.right, extent.bottom, current, connection_);
}

bool RandrPrimary::Apply(const PrimaryLayout& wanted) const {
    const Resources res = resources(connection_);
    if (!res)
        return false;
    Display* display = connection_.display();
    // The wanted screen size is only a lower bound: it grows if the other monitors, as they stand
    // now, reach beyond it.
    const Extent extent = crtcExtent(connection_, *res, wanted.crtc);
    const ScreenSize target =
        grownTo(wanted.screen, extent.right, extent.bottom, wanted.screen, connection_);
    const ScreenSize current = currentScreen();
    // The screen must hold the CRTCs at every step: grow it first, shrink it last.
    const ScreenSize between = grownTo(current, target.width, target.height, current, connection_);
    if (between != current)
        setScreenSize(connection_, between);

    const CrtcInfo info(XRRGetCrtcInfo(display, res.get(), wanted.crtc.crtc));
    if (!info)
        return false;
    const CrtcSetting& crtc = wanted.crtc;
    // A CRTC already set as wanted is left alone, which spares the monitor a needless mode switch;
    // the screen size is still brought to the target.
    const bool same =
        info->mode == crtc.mode && info->x == crtc.x && info->y == crtc.y &&
        info->rotation == crtc.rotation &&
        std::vector<unsigned long>(info->outputs, info->outputs + info->noutput) == crtc.outputs;
    Status status = RRSetConfigSuccess;
    if (!same) {
        // XRRSetCrtcConfig takes a pointer to non-const ids, hence the copy.
        std::vector<RROutput> outputs(crtc.outputs.begin(), crtc.outputs.end());
        status =
            XRRSetCrtcConfig(display, res.get(), crtc.crtc, CurrentTime, crtc.x, crtc.y, crtc.mode,
                             Rotation(crtc.rotation), outputs.data(), int(outputs.size()));
    }
    if (status != RRSetConfigSuccess) {
        // The CRTC kept its old setting, so the old screen size fits it again.
        if (between != current)
            setScreenSize(connection_, current);
        return false;
    }
    // Shrinking waits until the CRTC has its new setting, because the server refuses a screen
    // smaller than an active CRTC needs.
    if (target != between)
        setScreenSize(connection_, target);
    // XRRSetScreenSize returns no status, so success is judged by reading the size back,
    // millimetres included.
    return currentScreen() == target;
}
