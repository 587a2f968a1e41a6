#pragma once

#include "ChangeRes.h"
#include "CursorRoutines.h"
#include "ViewTaskBar.h"

#include <functional>

// The one place that knows whether the screen is taken: gives the cursor, the task bar and
// the recorded display mode back, at most once, when the program ends without its shutdown
// sequence (a signal, a fatal error).
class ScreenGuard {
public:
    ScreenGuard(ChangeRes& changeRes, ViewTaskBar& taskBar, CursorRoutines& cursor);
    ~ScreenGuard();

    void Taken();     // the start-up sequence is about to take the screen
    void GivenBack(); // the shutdown sequence has given it back
    void GiveBack();  // if taken and not given back: cursor, task bar, recorded mode

    // Routes an uncaught exception or std::terminate through GiveBack before the program ends.
    void InstallFatalErrorHandler();

private:
    ChangeRes& changeRes_;
    ViewTaskBar& taskBar_;
    CursorRoutines& cursor_;
    bool taken_ = false;
};

// Turns SIGINT and SIGTERM into a call of `onSignal` on the Qt event loop (never inside the
// signal handler), so the program can close through its normal shutdown sequence.
void InstallTerminationSignals(std::function<void()> onSignal);
