#pragma once

#include "ChangeRes.h"
#include "CursorRoutines.h"
#include "ViewTaskBar.h"

#include <functional>

class TakeoverJournal;

// The one place that knows whether the screen is taken: gives the cursor, the task bar and
// the recorded display mode back, at most once, when the program ends without its shutdown
// sequence (a signal, a fatal error, leaving the scope that owns the guard).
class ScreenGuard {
public:
    // `journal`, when given, hears when the shutdown sequence has given the screen back.
    ScreenGuard(ChangeRes& changeRes, ViewTaskBar& taskBar, CursorRoutines& cursor,
                TakeoverJournal* journal = nullptr);
    ~ScreenGuard(); // gives back what is still taken, and removes the fatal-error handler

    ScreenGuard(const ScreenGuard&) = delete;
    ScreenGuard& operator=(const ScreenGuard&) = delete;

    void Taken();     // the start-up sequence is about to take the screen
    void GivenBack(); // the shutdown sequence has given it back; the journal hears so
    // If taken and not given back: RestoreCursor, ShowTaskBar, then SetScreenRes with
    // SavedMode (only once GetScreenRes has recorded it). Never more than once.
    void GiveBack();

    // Routes std::terminate (an uncaught exception among others) and a Qt fatal message
    // through GiveBack before the program ends. One guard at a time holds these handlers.
    void InstallFatalErrorHandler();

private:
    ChangeRes& changeRes_;
    ViewTaskBar& taskBar_;
    CursorRoutines& cursor_;
    TakeoverJournal* journal_;
    bool taken_ = false;
    bool givenBack_ = false;
};

// Turns SIGINT, SIGTERM and SIGHUP into a call of `onSignal` on the Qt event loop (never inside the
// signal handler), so the program can close through its normal shutdown sequence. Signals
// that arrive before the loop gets to them make one call. Needs a QCoreApplication; a
// later call replaces `onSignal`.
void InstallTerminationSignals(std::function<void()> onSignal);
