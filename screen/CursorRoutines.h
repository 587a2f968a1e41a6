#pragma once

#include "CursorDisplay.h"

// The game's two cursor routines.
class CursorRoutines {
public:
    explicit CursorRoutines(CursorDisplay& display) : display_(display) {}
    void HideCursor();    // until the display count is negative
    void RestoreCursor(); // until the display count is 0 or more

private:
    CursorDisplay& display_;
};
