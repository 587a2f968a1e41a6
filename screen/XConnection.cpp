#include "XConnection.h"

#include <X11/Xlib.h>

namespace {

// Xlib's own handler ends the program on any error; the game must outlive a refused
// request. Xlib keeps one handler for the whole process.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

XConnection::XConnection(const std::string& displayName) {
    XSetErrorHandler(ignoreXError);
    display_ = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
}

XConnection::~XConnection() {
    if (display_)
        XCloseDisplay(display_);
}

XWindow XConnection::root() const {
    return DefaultRootWindow(display_);
}

XAtom XConnection::atom(const char* name) const {
    return XInternAtom(display_, name, False);
}

ServerGrab::ServerGrab(const XConnection& connection) : connection_(connection) {
    XGrabServer(connection_.display());
}

ServerGrab::~ServerGrab() {
    XUngrabServer(connection_.display());
    XSync(connection_.display(), False);
}
