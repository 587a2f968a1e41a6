// Tables the game can still play from, however odd: it says what is odd, plays on, and writes
// nothing but the marks a game is due.
#include "GameSession.h"
#include "QuestionTables.h"
#include "ScreenReading.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

class UnusualTable : public GameSession {
protected:
    // Every field of every record but the Used marks, in rowid order.
    std::vector<std::vector<SqlValue>> Texts() const {
        SqliteTestConnection connection(db.path());
        return connection.query("SELECT Question, Correct, Alt1, Alt2, Alt3, Difficulty, "
                                "AgeGroup FROM Sheet1 ORDER BY rowid");
    }

    // Shows question `questionNo`, locks box A and reveals it; true when A was right.
    bool PlayLockingBoxA(int questionNo, Milliseconds showLimit = Milliseconds(10000)) {
        Key("F12");
        WaitForScreen(
            "question " + std::to_string(questionNo),
            [questionNo](const QImage& s) {
                // The column changes in the same key press as the texts, so it is drawn with them.
                return progressOf(s, questionNo) == Progress::InPlay;
            },
            showLimit);
        // Box 0 is locked without looking which answer is right, so callers must be ready for
        // either outcome.
        SelectAndLock(0);
        Key("F12");
        const QImage revealed = WaitForScreen(
            "question " + std::to_string(questionNo) + " revealed", [](const QImage& s) {
                return boxColour(s, 0) == Board::Green || boxColour(s, 0) == Board::Red;
            });
        // A false result also means that the game is over, so the callers ask no further question
        // after it.
        return boxColour(revealed, 0) == Board::Green;
    }

    // The marks a game is due: the three questions drawn at its start, from 0 to 1.
    void ExpectTheThreeDrawnMarked(const std::vector<SqlValue>& before) {
        // The count is checked as well as the values: a fourth mark, or a cleared one, fails here.
        const std::vector<MarkChange> changes = changedMarks(before, db.usedMarks());
        EXPECT_EQ(changes.size(), 3u);
        for (const MarkChange& change : changes) {
            EXPECT_EQ(change.before, SqlValue(0LL)) << "position " << change.position;
            EXPECT_EQ(change.after, SqlValue(1LL)) << "position " << change.position;
        }
    }
};

// Whole pieces are added until the length is reached and the surplus is cut off: a piece of 35
// characters is added 1143 times for 40000, and the last 5 of 40005 go. The piece must not be
// empty, or the loop would never end.
std::string repeated(const std::string& piece, std::size_t length) {
    std::string text;
    while (text.size() < length)
        text += piece;
    text.resize(length);
    return text;
}

} // namespace

TEST_F(UnusualTable, AnEmptyTableIsToldAndTheGameShowsEmptyQuestions) {
    StartServer(Server::ModeChanging);
    db.create({});
    const QByteArray before = db.fileBytes();
    StartGame();
    NewGame(2);
    EXPECT_THAT(Output(), HasSubstr("table \"Sheet1\" holds no question"));
    Key("F12");
    const QImage empty = WaitForScreen(
        "empty question", [](const QImage& s) { return progressOf(s, 1) == Progress::InPlay; });
    // The column already shows question 1 in play, so the absence of white pixels means an empty
    // text, not a screen caught too early.
    EXPECT_EQ(whitePixels(empty, Board::QuestionBox), 0);
    ExitWithStatusZero();
    EXPECT_EQ(db.fileBytes(), before);
}

TEST_F(UnusualTable, TextsOf40000CharactersAreShownAndPlayed) {
    StartServer(Server::Plain);
    // The first question and its answers are that long; fitting them takes the game seconds.
    const std::string text = repeated("Forty thousand characters of text. ", 40000);
    // The right answer differs from the wrong ones only in its last character, the added
    // exclamation mark.
    std::vector<ShownQuestion> bank{{2, 1, 0, text, text + "!", {text, text, text}}};
    for (long long difficulty : {2, 4})
        bank.push_back({2, difficulty, 0, "Short?", "Right answer", {"No", "No", "No"}});
    // Three records in all, of difficulty 1, 2 and 4, so a game draws every one of them.
    writeQuestions(db, bank);
    const auto textsBefore = Texts();
    const auto marksBefore = db.usedMarks();
    StartGame();
    NewGame(2);
    const auto asked = std::chrono::steady_clock::now();
    const bool right = PlayLockingBoxA(1, Milliseconds(60000));
    const auto took =
        std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - asked);
    // The time is written to the test report and not judged; the limit is the 60 seconds allowed
    // for showing the question.
    RecordProperty("FirstQuestionShownAndPlayedMs", int(took.count()));
    EXPECT_GT(inkShare(Screen(), Board::QuestionBox), 0.1) << "the question is not shown";
    // A wrong answer ends the game, so the next question is asked only after a right one; F12 then
    // leads to the title screen in either case.
    if (right && PlayLockingBoxA(2))
        PlayLockingBoxA(3);
    Key("F12");
    WaitForScreen("title screen after the game", showsTitleScreen);
    ExitWithStatusZero();
    EXPECT_EQ(Texts(), textsBefore);
    // The marks are set at the start of the game, so there are three even if the first answer was
    // wrong.
    ExpectTheThreeDrawnMarked(marksBefore);
}

TEST_F(UnusualTable, TextsMadeOfCaretsArePlayed) {
    StartServer(Server::Plain);
    std::vector<ShownQuestion> bank;
    for (long long difficulty : {1, 3, 5})
        bank.push_back({2, difficulty, 0, "^^^^^^^^^^^", "^", {"^^", "^p^b^s^", "^s^"}});
    writeQuestions(db, bank);
    const auto textsBefore = Texts();
    const auto marksBefore = db.usedMarks();
    StartGame();
    NewGame(2);
    int asked = 0;
    // The number goes up in the condition itself: right, then wrong, stops with asked at 2, and
    // three right answers stop it at 3.
    while (asked < 3 && PlayLockingBoxA(++asked)) {
    }
    Key("F12");
    WaitForScreen("title screen after the game", showsTitleScreen);
    ExitWithStatusZero();
    EXPECT_EQ(Texts(), textsBefore);
    ExpectTheThreeDrawnMarked(marksBefore);
}

TEST_F(UnusualTable, ATableOf100000RecordsIsPlayedAndItsLateQuestionsAreNamed) {
    StartServer(Server::Plain);
    // The bank fills positions 0 to 9, so the rows added below with n from 10 to 99999 each stand
    // at position n: 10 + 99990 = 100000 records.
    writeQuestions(db, juniorHighBank());
    // Levels 1 and 3 after the bank, and two questions of level 2 too late to be asked.
    db.exec("INSERT INTO Sheet1 (Question, Correct, Alt1, Alt2, Alt3, Difficulty, AgeGroup, Used) "
            "SELECT 'Q' || n, 'C' || n, 'W', 'W', 'W', 1 + n % 5, "
            "CASE WHEN n IN (50000, 99999) THEN 2 ELSE 1 + 2 * (n % 2) END, "
            "CASE WHEN n IN (50000, 99999) THEN 0 ELSE n % 2 END "
            "FROM (WITH RECURSIVE c(n) AS (SELECT 10 UNION ALL SELECT n + 1 FROM c "
            "WHERE n < 99999) SELECT n FROM c)");
    const auto textsBefore = Texts();
    ASSERT_EQ(textsBefore.size(), 100000u);
    const auto marksBefore = db.usedMarks();
    StartGame();
    NewGame(2);
    for (int questionNo = 1; questionNo <= 3; ++questionNo) {
        const int right = AskQuestion(questionNo);
        SelectAndLock(right);
        Key("F12");
        WaitForScreen("question " + std::to_string(questionNo) + " right",
                      [right](const QImage& s) { return boxColour(s, right) == Board::Green; });
    }
    Key("F12");
    WaitForScreen("title screen after the game", showsTitleScreen);
    ExitWithStatusZero();
    // Positions count from 0 and rows from 1, hence 50000 beside 50001. Both records are unused
    // and of level 2, so only their place keeps them out of the game.
    for (const char* record : {"position 50000 (row 50001", "position 99999 (row 100000"})
        EXPECT_THAT(Output(), HasSubstr(std::string("the record at ") + record +
                                        " in rowid order) is a question of level 2 beyond "
                                        "position 500"));
    EXPECT_EQ(Texts(), textsBefore);
    ExpectTheThreeDrawnMarked(marksBefore);
    // Marks may change only within the bank's ten records.
    for (const MarkChange& change : changedMarks(marksBefore, db.usedMarks()))
        EXPECT_LT(change.position, 10);
}
