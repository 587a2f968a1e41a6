/*
 * Plays one complete game against the program running in a process of its own, steering it with
 * keys and judging it by pictures of its screen. The question table is written and the Used marks
 * are read before StartGame, because the last check compares that reading with one taken after the
 * process has ended. Inside the loop the test waits for the revealed picture before going on, so
 * the next key meets a game that has finished the step before.
 */
#include "GameSession.h"
#include "QuestionTables.h"
#include "ScreenReading.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/wait.h>

using WholeGame = GameSession;

namespace {

// VmHWM of a process, the most memory it has held resident.
int peakResidentKiB(pid_t pid) {
    // The line looks like "VmHWM:   123456 kB". The prefix is six characters long, and atoi skips
    // the blanks after it and stops at the unit. If the process has already gone, the stream does
    // not open, the loop body does not run and the result is -1.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atoi(line.c_str() + 6);
    return -1;
}

// Difficulty 1 gives band 1, 2 and 3 give band 2, and 4 or more gives band 3.
int bandOf(long long difficulty) {
    return difficulty == 1 ? 1 : difficulty <= 3 ? 2 : 3;
}

} // namespace

TEST_F(WholeGame, ThreeRightAnswersAtJuniorHighMarkOneQuestionPerBandAndEndAtTheTitleScreen) {
    StartServer(Server::ModeChanging);
    const std::vector<ShownQuestion> bank = juniorHighBank();
    writeQuestions(db, bank);
    const std::vector<SqlValue> marksBefore = db.usedMarks();
    StartGame();

    NewGame(2);
    EXPECT_EQ(levelCaptionShown(Screen()).toStdString(), "Junior High");
    for (int questionNo = 1; questionNo <= 3; ++questionNo) {
        const int right = AskQuestion(questionNo);
        ASSERT_GE(right, 0) << "no box holds the right answer's text at question " << questionNo;
        SelectAndLock(right);
        const QImage locked = Screen();
        for (int box = 0; box < 4; ++box) {
            if (box != right) {
                EXPECT_EQ(colourName(boxColour(locked, box)), colourName(Board::Navy));
            }
        }
        Key("F12");
        const QImage revealed = WaitForScreen(
            "question " + std::to_string(questionNo) + " revealed", [&](const QImage& s) {
                return boxColour(s, right) == Board::Green &&
                       progressOf(s, questionNo) == Progress::Right;
            });
        for (int later = questionNo + 1; later <= 3; ++later)
            EXPECT_EQ(progressOf(revealed, later), Progress::Waiting) << "column " << later;
        if (questionNo == 2)
            Keep(revealed, "board");
    }
    Key("F12");
    const QImage end = WaitForScreen("title screen after the game", showsTitleScreen);
    for (int column = 1; column <= 3; ++column)
        EXPECT_EQ(progressOf(end, column), Progress::Right) << "column " << column;
    // A figure for tools/figures.sh, not a check.
    RecordProperty("PeakResidentKiB", peakResidentKiB(GamePid()));

    Key("alt+F4");
    const auto status = WaitForExit();
    // Stops the test here if no exit status came, since the next line dereferences it.
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;

    const std::vector<MarkChange> changes = changedMarks(marksBefore, db.usedMarks());
    ASSERT_EQ(changes.size(), 3u) << "exactly the three questions asked are marked";
    std::set<int> bands;
    for (const MarkChange& change : changes) {
        // A mark's position serves as an index into the bank, so the table must keep the order in
        // which the bank was written.
        const ShownQuestion& q = bank[std::size_t(change.position)];
        EXPECT_EQ(q.level, 2) << "position " << change.position;
        EXPECT_EQ(change.before, SqlValue(0LL));
        EXPECT_EQ(change.after, SqlValue(1LL));
        bands.insert(bandOf(q.difficulty));
    }
    // Three changes that fill a set of three bands mean one question from each band.
    EXPECT_EQ(bands, (std::set<int>{1, 2, 3}));
}
