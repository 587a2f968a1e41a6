/*
 * Interrupts a running game with a signal, either in the middle of a locked question or while the
 * level dialog is open, and checks that it exits with status 0 like an ordinary close, restores
 * the screen and leaves the marks alone. The test first brings the game to the chosen moment, then
 * sends the signal and waits for the exit.
 */
#include "GameSession.h"
#include "QuestionTables.h"
#include "ScreenReading.h"

#include <csignal>
#include <sys/wait.h>

namespace {

enum class Moment { QuestionLocked, LevelDialogOpen };

struct Interruption {
    const char* name;
    int signal;
    Moment moment;
};

void PrintTo(const Interruption& interruption, std::ostream* out) {
    *out << interruption.name;
}

class Interrupted : public GameSession, public testing::WithParamInterface<Interruption> {};

} // namespace

TEST_P(Interrupted, TheGameClosesNormallyAndGivesTheScreenBack) {
    StartServer(Server::ModeChanging);
    writeQuestions(db, juniorHighBank());
    StartGame();
    std::vector<SqlValue> marksBefore;
    if (GetParam().moment == Moment::QuestionLocked) {
        NewGame(2);
        SelectAndLock(AskQuestion(1));
        // Read after the game has begun, because its start marks the questions drawn; only later
        // changes count against the signal.
        marksBefore = db.usedMarks();
    } else {
        marksBefore = db.usedMarks();
        Key("F12");
        // The signal must find the dialog open, so its window is awaited by its size.
        ASSERT_TRUE(
            WaitForDialog([](const QRect& r) { return r.size() == Board::LevelDialogSize; }));
    }

    Signal(GetParam().signal);
    const auto status = WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    ExpectScreenGivenBack();
    EXPECT_EQ(db.usedMarks(), marksBefore) << "an interruption marks or clears nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, Interrupted,
    testing::Values(
        Interruption{"SigtermDuringAQuestion", SIGTERM, Moment::QuestionLocked},
        Interruption{"SigintDuringAQuestion", SIGINT, Moment::QuestionLocked},
        // The terminal that started the game closes.
        Interruption{"SighupDuringAQuestion", SIGHUP, Moment::QuestionLocked},
        Interruption{"SighupWhileTheLevelDialogIsOpen", SIGHUP, Moment::LevelDialogOpen},
        Interruption{"SigtermWhileTheLevelDialogIsOpen", SIGTERM, Moment::LevelDialogOpen},
        Interruption{"SigintWhileTheLevelDialogIsOpen", SIGINT, Moment::LevelDialogOpen}),
    [](const auto& info) { return std::string(info.param.name); });
