/*
 * Runs a ScreenGuard over fake cursor, task bar and display settings that write their calls to one
 * shared log, so that a test can compare exactly what is given back and in which order. Most tests
 * take the screen, clear the log and then end in a different way: GiveBack, GivenBack, the guard's
 * destructor, std::terminate, an uncaught exception or a Qt fatal message. The fatal ones run in a
 * child process and are judged by what it prints. The signal tests raise real signals and run the
 * Qt event loop by hand, because the callback has to come from there and not from inside the
 * signal handler.
 */
#include "FakeCursorDisplay.h"
#include "FakeDisplaySettings.h"
#include "FakeTakeoverJournal.h"
#include "FakeTaskBarWindows.h"
#include "ScreenGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The three screen modules over fakes that share one journal.
struct TakenScreen {
    // Declared before the fakes, which keep its address, so it is destroyed after them.
    CallLog log;
    FakeDisplaySettings settings;
    FakeTaskBarWindows windows;
    FakeCursorDisplay display;
    ChangeRes changeRes{settings};
    ViewTaskBar taskBar{windows};
    CursorRoutines cursor{display};

    TakenScreen() {
        settings.log = &log;
        windows.log = &log;
        display.log = &log;
        // One handle serves two lookups: the one that hides the task bar and the later one that
        // shows it again.
        windows.handles = {0x42};
        settings.current = {0, 0, 32, 60};
        // The recorded size comes from here: 19200 / 15 = 1280 and 15360 / 15 = 1024. The 32 bits
        // and 60 Hz come from the current settings above, whose width and height are zero.
        settings.screen = {19200, 15360, 15, 15}; // 1280x1024
    }
    // What the start-up sequence does, as far as the guard is concerned.
    void takeOver(ScreenGuard& guard) {
        // Comes before the first change, so that a program ending halfway through the sequence
        // still has its cursor given back.
        guard.Taken();
        cursor.HideCursor();
        // Has to run before SetScreenRes: it records the mode to return to, and afterwards it
        // would record 1024x768.
        changeRes.GetScreenRes();
        changeRes.SetScreenRes(1024, 768, 16, 75);
        taskBar.HideTaskBar();
        // Drops the calls made while taking, so that the log holds only what the guard does from
        // here on.
        log.lines.clear();
    }
};

// The whole log of one giving back. The first three lines need no recorded mode; the last two
// appear only when GetScreenRes has recorded one.
const std::vector<std::string> givenBack{
    "ShowCursor(true) -> 0",
    "FindWindowA(\"Shell_traywnd\", \"\") -> 0x42",
    "SetWindowPos(0x42, 0x0, 0, 0, 0, 0, 0x40)",
    "EnumDisplaySettingsA(null, 0)",
    "ChangeDisplaySettingsA(1280x1024 32 bpp 60 Hz, 0)",
};

TEST(ScreenGuard, GivesBackCursorTaskBarAndRecordedModeInThatOrder) {
    TakenScreen screen;
    ScreenGuard guard(screen.changeRes, screen.taskBar, screen.cursor);
    screen.takeOver(guard);
    guard.GiveBack();
    EXPECT_EQ(screen.log.lines, givenBack);
}

// The guard's own record of having given back must stop the second call; otherwise the five lines
// would appear twice.
TEST(ScreenGuard, GivesBackAtMostOnce) {
    TakenScreen screen;
    ScreenGuard guard(screen.changeRes, screen.taskBar, screen.cursor);
    screen.takeOver(guard);
    guard.GiveBack();
    guard.GiveBack();
    EXPECT_EQ(screen.log.lines, givenBack);
}

// Taken is never called, so both the explicit GiveBack and the destructor at the closing brace
// must leave the screen alone.
TEST(ScreenGuard, GivesNothingBackThatWasNotTaken) {
    TakenScreen screen;
    {
        ScreenGuard guard(screen.changeRes, screen.taskBar, screen.cursor);
        guard.GiveBack();
    }
    EXPECT_TRUE(screen.log.lines.empty());
}

// GivenBack only tells the guard that the work is done. Neither the later GiveBack nor the
// destructor may then repeat it.
TEST(ScreenGuard, GivesNothingBackAfterTheShutdownSequenceDid) {
    TakenScreen screen;
    {
        ScreenGuard guard(screen.changeRes, screen.taskBar, screen.cursor);
        screen.takeOver(guard);
        guard.GivenBack();
        guard.GiveBack();
    }
    EXPECT_TRUE(screen.log.lines.empty());
}

TEST(ScreenGuard, TellsTheJournalOnlyOfTheShutdownSequencesGivingBack) {
    TakenScreen screen;
    FakeTakeoverJournal journal;
    journal.log = &screen.log;
    {
        ScreenGuard guard(screen.changeRes, screen.taskBar, screen.cursor, &journal);
        screen.takeOver(guard);
        guard.GiveBack(); // a fatal error: the guardian must still look for itself
        EXPECT_EQ(journal.givenBack, 0);
    }
    // Read after the guard has gone: the destructor added no second giving back, and the journal,
    // which shares this log, added no line.
    EXPECT_EQ(screen.log.lines, givenBack);

    ScreenGuard guard(screen.changeRes, screen.taskBar, screen.cursor, &journal);
    screen.takeOver(guard);
    guard.GivenBack();
    EXPECT_EQ(journal.givenBack, 1);
}

TEST(ScreenGuard, GivesBackWhatIsStillTakenWhenItGoes) {
    TakenScreen screen;
    {
        ScreenGuard guard(screen.changeRes, screen.taskBar, screen.cursor);
        screen.takeOver(guard);
    }
    EXPECT_EQ(screen.log.lines, givenBack);
}

// Without a recorded mode there is nothing valid to switch to, so only the cursor and the task bar
// come back: the first three lines of givenBack.
TEST(ScreenGuard, SetsNoModeBeforeOneWasRecorded) {
    TakenScreen screen;
    ScreenGuard guard(screen.changeRes, screen.taskBar, screen.cursor);
    guard.Taken();
    screen.cursor.HideCursor(); // ended before GetScreenRes ran
    screen.log.lines.clear();
    guard.GiveBack();
    EXPECT_EQ(screen.log.lines, std::vector<std::string>(givenBack.begin(), givenBack.begin() + 3));
}

void throwRuntimeError() {
    throw std::runtime_error("uncaught");
}
// An exception that leaves a noexcept function calls std::terminate at once. Without this step the
// death test would catch the exception itself and the terminate handler would never run.
void callWithoutCatching(void (*function)()) noexcept {
    function();
}

void dieWithTheScreenTaken(bool throwUncaught) {
    TakenScreen screen;
    ScreenGuard guard(screen.changeRes, screen.taskBar, screen.cursor);
    screen.takeOver(guard);
    // The log lives in the child process and is lost with it; echoing the calls to stderr is how
    // the parent gets to see them.
    screen.log.echo = true;
    guard.InstallFatalErrorHandler();
    if (throwUncaught)
        callWithoutCatching(throwRuntimeError);
    // Reached only when nothing was thrown.
    std::terminate();
}

// The same five calls as givenBack, as a regular expression with the parentheses escaped. It is
// searched for within stderr, so other output may stand before and after it.
const char* givenBackOnStderr = "call: ShowCursor\\(true\\) -> 0\n"
                                "call: FindWindowA.*\n"
                                "call: SetWindowPos\\(0x42, 0x0, 0, 0, 0, 0, 0x40\\)\n"
                                "call: EnumDisplaySettingsA\\(null, 0\\)\n"
                                "call: ChangeDisplaySettingsA\\(1280x1024 32 bpp 60 Hz, 0\\)";

TEST(ScreenGuardDeathTest, GivesBackBeforeTerminateEndsTheProgram) {
    // This style starts the test program afresh for the child instead of only forking, which
    // matters once threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(dieWithTheScreenTaken(false), givenBackOnStderr);
}

TEST(ScreenGuardDeathTest, GivesBackBeforeAnUncaughtExceptionEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(dieWithTheScreenTaken(true), givenBackOnStderr);
}

// A Qt fatal message ends in abort without passing through std::terminate, so this covers a
// separate way out from the two tests above.
TEST(ScreenGuardDeathTest, GivesBackBeforeAQtFatalMessageEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            TakenScreen screen;
            ScreenGuard guard(screen.changeRes, screen.taskBar, screen.cursor);
            screen.takeOver(guard);
            screen.log.echo = true;
            guard.InstallFatalErrorHandler();
            qFatal("fatal");
        },
        givenBackOnStderr);
}

TEST(ScreenGuard, LeavesTheTerminateHandlerAsItWasWhenItGoes) {
    const std::terminate_handler before = std::get_terminate();
    {
        TakenScreen screen;
        ScreenGuard guard(screen.changeRes, screen.taskBar, screen.cursor);
        guard.InstallFatalErrorHandler();
        // Shows that a handler was really installed; without it the final comparison would also
        // hold if nothing had happened.
        EXPECT_NE(std::get_terminate(), before);
    }
    EXPECT_EQ(std::get_terminate(), before);
}

// Handles events in slices of up to 50 ms until the condition holds or five seconds have passed.
// The condition is asked once more at the end, so a timeout gives false.
bool processEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class TerminationSignals : public testing::TestWithParam<SignalCase> {};

TEST_P(TerminationSignals, BecomeOneCallOnTheEventLoop) {
    int calls = 0;
    InstallTerminationSignals([&calls] { ++calls; });
    // Two signals before the loop runs must merge into one call, and neither may run the callback
    // directly.
    std::raise(GetParam().signal);
    std::raise(GetParam().signal);
    EXPECT_EQ(calls, 0) << "called inside the signal handler";
    EXPECT_TRUE(processEventsUntil([&calls] { return calls > 0; }));
    // One more pass, so that a second call still waiting in the queue would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);

    std::raise(GetParam().signal); // and again for a later signal
    EXPECT_TRUE(processEventsUntil([&calls] { return calls > 1; }));
    EXPECT_EQ(calls, 2);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignals,
                         testing::Values(SignalCase{"SIGINT", SIGINT},
                                         SignalCase{"SIGTERM", SIGTERM},
                                         SignalCase{"SIGHUP", SIGHUP}),
                         [](const testing::TestParamInfo<SignalCase>& info) {
                             return info.param.name;
                         });

TEST(InstallTerminationSignals, ALaterCallReplacesTheCallback) {
    int first = 0;
    int second = 0;
    InstallTerminationSignals([&first] { ++first; });
    InstallTerminationSignals([&second] { ++second; });
    std::raise(SIGTERM);
    EXPECT_TRUE(processEventsUntil([&second] { return second > 0; }));
    // SIGTERM reached the second callback only; the first one is replaced, not joined by it.
    EXPECT_EQ(first, 0);
}

} // namespace
