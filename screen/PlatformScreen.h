#pragma once

#include "CursorDisplay.h"
#include "DisplayClaim.h"
#include "DisplaySettings.h"
#include "TaskBarWindows.h"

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

// On X11: claims the display through `guardian` (or, without one, itself), then XRandR on the
// primary monitor and the desktop's dock windows, both telling `guardian` what they take;
// elsewhere a display that reports the current screen and changes nothing, and no task bar.
// Needs a QGuiApplication.
PlatformScreen makePlatformScreen(ScreenGuardian& guardian);
