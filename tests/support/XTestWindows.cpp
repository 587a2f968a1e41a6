/*
 * Reads a display's layout and current mode through Xlib and RandR, and makes and checks simple
 * windows for tests. desktopLayout gathers the screen size and the outputs over a connection made
 * for that call; modeInForce builds on it and adds the refresh rate from the mode table. The
 * window functions work on the caller's connection and synchronise with the server, so that their
 * requests have been handled on return.
 */
#include "XTestWindows.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <cmath>

std::ostream& operator<<(std::ostream& out, const ScreenMode& mode) {
    return out << mode.width << "x" << mode.height << "@" << mode.rate;
}

namespace {

// The result points into `res` and is valid until that is freed.
const XRRModeInfo* findMode(const XRRScreenResources* res, RRMode id) {
    for (int i = 0; i < res->nmode; ++i)
        if (res->modes[i].id == id)
            return &res->modes[i];
    return nullptr;
}

// Refresh rate from the pixel clock and the total size including blanking: 65000000 / (1344 * 806)
// is 60.004, so 60. Double scan draws each line twice, and an interlaced field has half the lines.
int wholeHertz(const XRRModeInfo& mode) {
    const double lines = double(mode.vTotal) * ((mode.modeFlags & RR_DoubleScan) ? 2 : 1) /
                         ((mode.modeFlags & RR_Interlace) ? 2 : 1);
    // Guards the division for modes without timings, which report 0.
    if (mode.hTotal == 0 || lines == 0)
        return 0;
    return int(std::lround(double(mode.dotClock) / (mode.hTotal * lines)));
}

} // namespace

DesktopLayout desktopLayout(const std::string& displayName) {
    DesktopLayout layout;
    // Xlib fills in the screen's size when it connects, so a long-held connection could still
    // report the size from before a mode change.
    TestConnection fresh(displayName);
    if (!fresh.display)
        return layout;
    Display* display = fresh.display;
    const Window root = DefaultRootWindow(display);
    const int screen = DefaultScreen(display);
    layout.width = DisplayWidth(display, screen);
    layout.height = DisplayHeight(display, screen);
    layout.mmWidth = DisplayWidthMM(display, screen);
    layout.mmHeight = DisplayHeightMM(display, screen);
    // Returns the configuration the server already knows, without making it probe the outputs
    // again.
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(display, root);
    if (!res)
        return layout;
    const RROutput primary = XRRGetOutputPrimary(display, root);
    for (int i = 0; i < res->noutput; ++i) {
        XRROutputInfo* info = XRRGetOutputInfo(display, res, res->outputs[i]);
        OutputState output;
        output.name.assign(info->name, std::size_t(info->nameLen));
        output.connected = info->connection == RR_Connected;
        // An output without a CRTC is switched off and keeps the default mode, position and size.
        if (info->crtc) {
            XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, res, info->crtc);
            output.mode = crtc->mode;
            output.x = crtc->x;
            output.y = crtc->y;
            output.width = int(crtc->width);
            output.height = int(crtc->height);
            XRRFreeCrtcInfo(crtc);
        }
        // Where no primary is set, the first output with a mode stands in: with the first output
        // off and the second on, the second is chosen.
        if (res->outputs[i] == primary ||
            (primary == None && layout.primary.empty() && output.mode))
            layout.primary = output.name;
        layout.outputs.push_back(output);
        XRRFreeOutputInfo(info);
    }
    XRRFreeScreenResources(res);
    return layout;
}

// The pointer leads into `outputs`, so it must not outlive the layout or a change to that list.
const OutputState* DesktopLayout::output(const std::string& name) const {
    for (const OutputState& output : outputs)
        if (output.name == name)
            return &output;
    return nullptr;
}

const OutputState& DesktopLayout::primaryOutput() const {
    // Static, so the reference stays valid when no output matches.
    static const OutputState none;
    const OutputState* found = output(primary);
    return found ? *found : none;
}

std::ostream& operator<<(std::ostream& out, const DesktopLayout& layout) {
    out << "screen " << layout.width << "x" << layout.height << " (" << layout.mmWidth << "x"
        << layout.mmHeight << " mm), primary " << layout.primary;
    for (const OutputState& output : layout.outputs) {
        // A disconnected output is still printed while it has a mode.
        if (!output.connected && !output.mode)
            continue;
        out << "; " << output.name;
        if (output.mode)
            out << " " << output.width << "x" << output.height << "+" << output.x << "+" << output.y
                << " mode 0x" << std::hex << output.mode << std::dec;
        else
            out << " off";
    }
    return out;
}

ScreenMode modeInForce(const std::string& displayName) {
    TestConnection fresh(displayName);
    if (!fresh.display)
        return {};
    XRRScreenResources* res =
        XRRGetScreenResourcesCurrent(fresh.display, DefaultRootWindow(fresh.display));
    if (!res)
        return {};
    const DesktopLayout layout = desktopLayout(displayName);
    const OutputState& primary = layout.primaryOutput();
    // The rate stays 0 when the mode is not in the table.
    ScreenMode mode{primary.width, primary.height, 0};
    if (const XRRModeInfo* info = findMode(res, primary.mode))
        mode.rate = wholeHertz(*info);
    // Freed after the rate is read, since `info` points into this block.
    XRRFreeScreenResources(res);
    return mode;
}

Window makeTestWindow(Display* display, bool dock, bool mapped) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1280, 32, 0, 0, 0);
    if (dock) {
        // Set before mapping, so that a window manager finds the type when the window appears.
        // Xlib takes 32-bit property data as an array of longs, which is how an Atom is stored.
        const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False),
                        XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&type),
                        1);
    }
    if (mapped)
        XMapWindow(display, window);
    XSync(display, False);
    return window;
}

bool isMapped(Display* display, Window window) {
    XWindowAttributes attributes;
    XSync(display, False);
    // IsViewable also requires the window's ancestors to be mapped; a failed query counts as not
    // mapped.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}
