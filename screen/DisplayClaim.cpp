/*
 * Uses ownership of one X selection per screen as a lock between programs. Take looks for an
 * owner, sets its own window as owner and reads the result back, all under one server grab;
 * Release undoes that and may be called repeatedly. The connection is held by reference and must
 * outlive the object, whose destructor still talks to the server.
 */
#include "DisplayClaim.h"

#include <X11/Xlib.h>

DisplayClaim::DisplayClaim(const XConnection& connection)
    : connection_(connection),
      selection_(connection.isOpen() ? connection.atom(SelectionName(connection).c_str()) : 0) {}

DisplayClaim::~DisplayClaim() {
    Release();
    if (owner_) {
        XDestroyWindow(connection_.display(), owner_);
        XSync(connection_.display(), False);
    }
}

std::string DisplayClaim::SelectionName(const XConnection& connection) {
    return "_QUORVEX_S" + std::to_string(DefaultScreen(connection.display()));
}

bool DisplayClaim::Take() {
    if (held_)
        return true;
    if (!connection_.isOpen())
        return false;
    Display* display = connection_.display();
    if (!owner_)
        owner_ = XCreateWindow(display, connection_.root(), -1, -1, 1, 1, 0, 0, InputOnly,
                               CopyFromParent, 0, nullptr);
    // Looking and taking under one grab: of two games starting at once, one sees the other.
    const ServerGrab grab(connection_);
    if (XGetSelectionOwner(display, selection_) != None)
        return false;
    XSetSelectionOwner(display, selection_, owner_, CurrentTime);
    held_ = XGetSelectionOwner(display, selection_) == owner_;
    return held_;
}

void DisplayClaim::Release() {
    if (!held_)
        return;
    held_ = false;
    Display* display = connection_.display();
    // Another client may have taken the selection over since Take; setting None then would drop
    // that client's claim.
    if (XGetSelectionOwner(display, selection_) == owner_)
        XSetSelectionOwner(display, selection_, None, CurrentTime);
    XSync(display, False);
}
