#include "XTestWindows.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

std::ostream& operator<<(std::ostream& out, const ScreenMode& mode) {
    return out << mode.width << "x" << mode.height << "@" << mode.rate;
}

ScreenMode modeInForce(const std::string& displayName) {
    TestConnection fresh(displayName);
    if (!fresh.display)
        return {};
    XRRScreenConfiguration* config =
        XRRGetScreenInfo(fresh.display, DefaultRootWindow(fresh.display));
    Rotation rotation = 0;
    const int index = XRRConfigCurrentConfiguration(config, &rotation);
    int count = 0;
    const XRRScreenSize* sizes = XRRConfigSizes(config, &count);
    const ScreenMode mode{sizes[index].width, sizes[index].height, XRRConfigCurrentRate(config)};
    XRRFreeScreenConfigInfo(config);
    return mode;
}

Window makeTestWindow(Display* display, bool dock, bool mapped) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1280, 32, 0, 0, 0);
    if (dock) {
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
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}
