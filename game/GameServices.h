#pragma once

#include "MMControl.h"

class ChangeRes;
class CursorRoutines;
class QuestionsAccess;
class RandomSource;
class ScreenGuard;
class ViewTaskBar;
class frmDataAccess;

// What the game screen and the game module are given by the composition root.
struct GameServices {
    ChangeRes& changeRes;
    ViewTaskBar& taskBar;
    CursorRoutines& cursor;
    frmDataAccess& dataAccess;
    QuestionsAccess& questions;
    RandomSource& random;
    SoundControlFactory sounds;
    ScreenGuard* screenGuard = nullptr; // absent where nothing must be given back
};
