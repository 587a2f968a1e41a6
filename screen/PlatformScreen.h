#pragma once

#include "CursorDisplay.h"
#include "DisplayClaim.h"
#include "DisplaySettings.h"
#include "TaskBarWindows.h"

#include <future>
#include <memory>
#include <string>

class ScreenGuardian;

// The real backends of the screen routines for the running Qt platform.
struct PlatformScreen {
    std::unique_ptr<DisplaySettings> display;
    std::unique_ptr<TaskBarWindows> taskBar;
    std::unique_ptr<CursorDisplay> cursor;
    // On X11: the display, and whether another game runs on it; then the backends are the
    // ones that change nothing, and the game must not start.
    std::string displayName;
    bool alreadyRunning = false;
    std::unique_ptr<OwnDisplayClaim> ownClaim; // only where no guardian holds the claim
};

// The X11 backends of one display (XRandR on the primary monitor, the desktop's dock windows),
// opened ahead on a thread of their own so that their round trips to the server overlap Qt's
// start; opening them reads the display and changes nothing. Make it after the guardian has
// been forked (it starts a thread), with the X display the game will run on, or nothing.
class X11BackendsAhead {
public:
    X11BackendsAhead(std::string displayName, ScreenGuardian& guardian);
    ~X11BackendsAhead(); // waits for the thread; what was not taken is closed

    struct Backends {
        std::unique_ptr<DisplaySettings> display;
        std::unique_ptr<TaskBarWindows> taskBar;
    };
    // The backends of `displayName`: the ones opened ahead where it is that display, else
    // opened now. Either may be null where the display has no such facility.
    Backends Take(const std::string& displayName);

private:
    std::string displayName_;
    ScreenGuardian& guardian_;
    std::future<Backends> opening_;
};

// On X11: claims the display through `guardian` (or, without one, itself), then XRandR on the
// primary monitor and the desktop's dock windows from `x11`, both telling `guardian` what they
// take; elsewhere a display that reports the current screen and changes nothing, and no task
// bar. Needs a QGuiApplication.
PlatformScreen makePlatformScreen(ScreenGuardian& guardian, X11BackendsAhead& x11);
