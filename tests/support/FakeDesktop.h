#pragma once

#include "CallLog.h"
#include "ChangeRes.h"
#include "CursorRoutines.h"
#include "FakeCursorDisplay.h"
#include "FakeDisplaySettings.h"
#include "FakeTaskBarWindows.h"
#include "ViewTaskBar.h"

// A desktop that tests cannot change for real: a display at 1280x1024 that offers 1024x768
// too, one panel (handle 7) and the cursor's display count, every call journaled in one log;
// and the game's screen routines over them.
struct FakeDesktop {
    FakeDesktop() {
        display.log = &log;
        display.modes = {{1280, 1024, 32, 60}, {1024, 768, 32, 75}};
        StartAt({1280, 1024, 32, 60});
        taskBar.log = &log;
        taskBar.handles = {7};
        cursor.log = &log;
    }

    // The mode in force when the game starts, at 15 twips to the pixel.
    void StartAt(DisplayMode mode) {
        display.current = mode;
        display.screen = {static_cast<float>(mode.width) * 15, static_cast<float>(mode.height) * 15,
                          15, 15};
    }

    CallLog log;
    FakeDisplaySettings display;
    FakeTaskBarWindows taskBar;
    FakeCursorDisplay cursor;
    ChangeRes changeRes{display};
    ViewTaskBar viewTaskBar{taskBar};
    CursorRoutines cursorRoutines{cursor};
};
