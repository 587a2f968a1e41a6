/*
 * Plays one long session in which each step starts from the screen the last one left: a game lost
 * at its second question, a replay of the same game, smaller texts, a hidden audience poll, an
 * answer shown without judging, and the clearing of the marks. The game handles keys in its own
 * process, so a key is followed by a wait for its visible result, or for the change in the file,
 * before the next step.
 */
#include "GameSession.h"
#include "QuestionTables.h"
#include "ScreenReading.h"

#include <chrono>
#include <sys/wait.h>
#include <thread>

using LostGame = GameSession;

namespace {

int answerText(const QImage& screen) {
    int white = 0;
    for (const QRect& box : Board::AnswerBoxes)
        white += whitePixels(screen, box);
    return white;
}

} // namespace

TEST_F(LostGame, AWrongSecondAnswerThenReplayRevealOnlyShrinkPollAndClearingTheMarks) {
    StartServer(Server::ModeChanging);
    writeQuestions(db, juniorHighBank());
    StartGame();
    NewGame(2);

    const int first = AskQuestion(1);
    // Kept before a box is locked, so that the replay's first question can be compared with it
    // pixel for pixel.
    const QImage firstQuestion = Screen();
    SelectAndLock(first);
    Key("F12");
    WaitForScreen("question 1 right",
                  [first](const QImage& s) { return boxColour(s, first) == Board::Green; });

    const int right = AskQuestion(2);
    ASSERT_GE(right, 0);
    // The next box round the four is wrong for certain: right 3 gives (3 + 1) % 4 = 0. The check
    // above keeps a negative result out of this sum.
    const int wrong = (right + 1) % 4;
    SelectAndLock(wrong);
    Key("F12");
    const QImage lost = WaitForScreen("question 2 lost", [&](const QImage& s) {
        return boxColour(s, wrong) == Board::Red && boxColour(s, right) == Board::Green;
    });
    EXPECT_EQ(progressOf(lost, 1), Progress::Right);
    EXPECT_EQ(progressOf(lost, 2), Progress::Lost);
    EXPECT_EQ(progressOf(lost, 3), Progress::Lost);
    for (int box = 0; box < 4; ++box) {
        if (box != right && box != wrong) {
            EXPECT_EQ(colourName(boxColour(lost, box)), colourName(Board::Navy)) << box;
        }
    }
    Key("F12");
    WaitForScreen("title screen after the lost game", showsTitleScreen);

    // Shift+Backspace asks the same game again from its first question.
    Key("shift+BackSpace");
    WaitForFreshBoard("board of the replay");
    const int again = AskQuestion(1);
    ASSERT_GE(again, 0);
    const QImage replayed = Screen();
    EXPECT_EQ(replayed.copy(Board::QuestionBox), firstQuestion.copy(Board::QuestionBox))
        << "the replay does not begin with the game's first question";

    const int questionInk = whitePixels(replayed, Board::QuestionBox);
    Key("Prior");
    WaitForScreen("question shrunk", [&](const QImage& s) {
        return whitePixels(s, Board::QuestionBox) < questionInk;
    });
    // Measured only after the question has shrunk, as the baseline for the answers alone.
    const int answerInk = answerText(Screen());
    Key("Next");
    WaitForScreen("answers shrunk", [&](const QImage& s) { return answerText(s) < answerInk; });
    // The poll must be on screen first, or its absence after F8 would prove nothing.
    ASSERT_GT(inkShare(Screen(), Board::AudiencePoll), 0.0);
    Key("F8");
    WaitForScreen("audience poll hidden",
                  [](const QImage& s) { return inkShare(s, Board::AudiencePoll) == 0.0; });

    // Shift+Esc on a wrong lock shows only the right answer and judges nothing.
    const int wrongAgain = (again + 2) % 4;
    SelectAndLock(wrongAgain);
    Key("shift+Escape");
    const QImage shownOnly =
        WaitForScreen("right answer shown without judging",
                      [&](const QImage& s) { return boxColour(s, again) == Board::Green; });
    EXPECT_EQ(colourName(boxColour(shownOnly, wrongAgain)), colourName(Board::Yellow));
    EXPECT_EQ(progressOf(shownOnly, 1), Progress::InPlay);
    EXPECT_EQ(progressOf(shownOnly, 2), Progress::Waiting);
    EXPECT_EQ(progressOf(shownOnly, 3), Progress::Waiting);
    Key("F12");
    WaitForScreen("title screen after the reveal without judging", showsTitleScreen);

    // Shift+R clears every mark of the file; a mark that is neither 0 nor 1 stays.
    std::vector<SqlValue> marks = db.usedMarks();
    // At least one mark must be 1, or the wait below would end at once without showing that the
    // key did anything.
    ASSERT_NE(std::count(marks.begin(), marks.end(), SqlValue(1LL)), 0);
    Key("shift+r");
    // The file is read again every 25 ms for about 10 seconds at most; if time runs out, the
    // comparison below fails and shows the marks left over.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::count(marks.begin(), marks.end(), SqlValue(1LL)) != 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        marks = db.usedMarks();
    }
    std::vector<SqlValue> expected(marks.size(), SqlValue(0LL));
    expected[8] = 2LL; // the greyed mark of the bank
    EXPECT_EQ(marks, expected);

    Key("alt+F4");
    const auto status = WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    ExpectScreenGivenBack();
}
