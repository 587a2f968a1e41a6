#pragma once

#include "CursorDisplay.h"
#include "DisplaySettings.h"
#include "TaskBarWindows.h"

#include <memory>

// The real backends of the screen routines for the running Qt platform.
struct PlatformScreen {
    std::unique_ptr<DisplaySettings> display;
    std::unique_ptr<TaskBarWindows> taskBar;
    std::unique_ptr<CursorDisplay> cursor;
};

// On X11: XRandR display modes and the desktop's dock windows; elsewhere a display that
// reports the current screen and changes nothing, and no task bar. Needs a QGuiApplication.
PlatformScreen makePlatformScreen();
