/*
 * Drives the game by key presses from the title screen through question, lock and verdict and
 * back, and checks the state, boxes, progress columns, sound log and stored marks on the way.
 * SetUp gives the tests a table of nine questions and a started screen. Random numbers are
 * scripted ahead in the order the game takes them: three to pick the questions, then for each
 * question four to place the answers and one at the reveal. A test that changes which draws are
 * taken must change its script to match.
 */
#include "CaptionLabel.h"
#include "Colours.h"
#include "GameFixture.h"
#include "GameState.h"
#include "LogoPicture.h"
#include "RichTextBox.h"
#include "frmLevel.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {

// Level 2 of the one-per-band table: its questions stand at positions 3, 4 and 5.
constexpr int JuniorHigh = 1;
// One draw for each of the three picks. Every band of the level has a single question, so the
// value does not affect which one is picked.
const std::vector<float> LoadDraws{0.5f, 0.5f, 0.5f};
// The right answer of question q (1 to 3) goes into box q - 1, the wrong ones fill up in order.
std::vector<float> PlacementFor(int q) {
    // For q = 2 this collects 0, 2 and 3, giving the draws for boxes 1, 0, 2 and 3. No box comes
    // twice, so a question takes exactly four draws.
    std::vector<int> others;
    for (int k = 0; k < 4; ++k)
        if (k != q - 1)
            others.push_back(k);
    return Placement(q - 1, others);
}

// Both tables are indexed by box: the letter selects the box and the digit of the same index locks
// it.
const Qt::Key Letters[] = {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D};
const Qt::Key Digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4};

bool AllCharactersHaveColour(RichTextBox& box, uint32_t colour) {
    const QString text = box.Text();
    for (int k = 0; k < text.size(); ++k) {
        // SelColor speaks for the current selection, so the characters are selected one at a time;
        // a single character in another colour is then enough to fail. An empty box passes.
        box.setSelStart(k);
        box.setSelLength(1);
        if (box.SelColor() != colour)
            return false;
    }
    box.setSelLength(0);
    return true;
}

class GameFlow : public GameFixture {
protected:
    void SetUp() override {
        database.create(OnePerBandTable());
        StartGame();
    }

    // Scripts a game whose reveals draw `reveal` and starts it at level 2.
    void StartJuniorHighGame(float reveal = NoFinalCue) {
        // Makes 3 + 3 * (4 + 1) = 18 draws, enough for a game played to its end.
        std::vector<float> draws = LoadDraws;
        for (int q = 1; q <= 3; ++q) {
            const auto placement = PlacementFor(q);
            draws.insert(draws.end(), placement.begin(), placement.end());
            draws.push_back(reveal);
        }
        // The script has to be in place before the dialog is answered, since the new game takes
        // its first draws when it picks the questions.
        random.script(draws);
        NewGameChoosing(JuniorHigh);
    }

    // Shows the next question and locks answer box `box` (0 to 3).
    void NextAndLock(int box) {
        // Expects the game in ReadyForNext and leaves it in AnswerLocked, so that the next F12
        // reveals the verdict.
        Press(Qt::Key_F12);
        Press(Letters[box]);
        Press(Digits[box]);
    }

    uint32_t BoxColour(int k) const { return main->txtAnswer[k]->BackColor(); }
    std::array<int, 3> Columns() { return {ColumnPicture(1), ColumnPicture(2), ColumnPicture(3)}; }
};

} // namespace

TEST_F(GameFlow, AWholeGameAnsweredRightEndsOnTheTitleScreenWithThreeGreenColumns) {
    StartJuniorHighGame();
    EXPECT_EQ(play().GameState, ReadyForNext);
    EXPECT_EQ(play().QuestionNo, 0);
    EXPECT_EQ(main->txtLevel->Caption(), "Junior High");
    EXPECT_TRUE(main->LogoSmall->isVisible());
    EXPECT_FALSE(main->LogoBig->isVisible());
    EXPECT_TRUE(main->QuestionBox->isVisible());

    for (int q = 1; q <= 3; ++q) {
        const std::size_t mark = Mark();
        Press(Qt::Key_F12);
        EXPECT_EQ(LogSince(mark), QStringList({"sndNew:open", "sndNew:prev", "sndNew:play"}));
        EXPECT_EQ(play().GameState, AwaitAnswer);
        // The texts carry the table position, and question q of level 2 stands at q + 2: the first
        // question shows Q3 and its right answer C3.
        EXPECT_EQ(main->QuestionBox->Text(), QStringLiteral("Q%1").arg(q + 2));
        EXPECT_EQ(main->txtAnswer[q - 1]->Text(), QStringLiteral("C%1").arg(q + 2));
        EXPECT_EQ(ColumnPicture(q), 1);

        Press(Letters[q - 1]);
        EXPECT_EQ(BoxColour(q - 1), ColourSelected);
        Press(Digits[q - 1]);
        EXPECT_EQ(play().GameState, AnswerLocked);
        EXPECT_EQ(BoxColour(q - 1), ColourLocked);
        EXPECT_TRUE(AllCharactersHaveColour(*main->txtAnswer[q - 1], ColourBlackText));

        Press(Qt::Key_F12);
        EXPECT_EQ(play().GameState, ReadyForNext);
        EXPECT_EQ(BoxColour(q - 1), ColourRight);
        // A column shows picture 0 while its question is still to come, 1 once it is asked, 2
        // after a right answer and 3 when the game is lost.
        EXPECT_EQ(ColumnPicture(q), 2);
    }

    const std::size_t mark = Mark();
    Press(Qt::Key_F12);
    EXPECT_EQ(play().GameState, TitleScreen);
    EXPECT_TRUE(main->LogoBig->isVisible());
    EXPECT_FALSE(main->QuestionBox->isVisible());
    EXPECT_TRUE(main->QuestionBox->Text().isEmpty());
    for (RichTextBox* box : main->txtAnswer) {
        EXPECT_TRUE(box->Text().isEmpty());
        EXPECT_EQ(box->BackColor(), ColourIdle);
    }
    // The columns and the level caption keep the finished game's result on the title screen, while
    // the question and answers are cleared.
    EXPECT_EQ(Columns(), (std::array<int, 3>{2, 2, 2}));
    EXPECT_EQ(LogSince(mark), QStringList({"sndFingers:open", "sndFingers:play", "sndFinal:close",
                                           "sndNew:close", "sndPlay:close"}));
    EXPECT_EQ(main->txtLevel->Caption(), "Junior High");
    main->close();
    // Level 2 fills positions 3 to 5, so the marks of the levels on either side must stay 0.
    EXPECT_EQ(UsedMarks(), (std::vector<long long>{0, 0, 0, 1, 1, 1, 0, 0, 0}));
}

TEST_F(GameFlow, NewGameShowsTheCursorForTheDialogOnlyAndStartsTheNewGameSound) {
    const std::size_t mark = Mark();
    StartJuniorHighGame();
    // ShowCursor keeps a counter, and the cursor is visible while it is 0 or more. It stands at -1
    // during play, rises to 0 for the dialog and must fall back to -1, so the two calls have to
    // stay paired.
    EXPECT_EQ(LogSince(mark), QStringList({"ShowCursor(true) -> 0", "ShowCursor(false) -> -1",
                                           "sndFingers:close", "sndPlay:open", "sndPlay:play"}));
}

namespace {

struct LostGame {
    int question;
    // The pictures expected in columns 1 to 3 after the wrong answer.
    std::array<int, 3> columns;
};

// Found by GoogleTest when it prints a parameter, so that a failure names the question instead of
// listing bytes.
void PrintTo(const LostGame& lost, std::ostream* os) {
    *os << "question " << lost.question;
}

class WrongAnswer : public GameFlow, public ::testing::WithParamInterface<LostGame> {};

} // namespace

TEST_P(WrongAnswer, TurnsTheColumnsToLostAndTheNextF12EndsTheGame) {
    const LostGame& lost = GetParam();
    StartJuniorHighGame();
    for (int q = 1; q < lost.question; ++q) {
        NextAndLock(q - 1);
        Press(Qt::Key_F12);
    }
    const int right = lost.question - 1;
    // The right box is 0, 1 or 2 here, so the wrong one is 1, 2 or 3.
    const int wrong = (right + 1) % 4;
    NextAndLock(wrong);
    Press(Qt::Key_F12);
    EXPECT_EQ(play().GameState, GameOver);
    EXPECT_EQ(BoxColour(right), ColourRight);
    EXPECT_EQ(BoxColour(wrong), ColourWrong);
    EXPECT_TRUE(AllCharactersHaveColour(*main->txtAnswer[right], ColourBlackText));
    EXPECT_TRUE(AllCharactersHaveColour(*main->txtAnswer[wrong], ColourBlackText));
    EXPECT_EQ(Columns(), lost.columns);

    Press(Qt::Key_F12);
    EXPECT_EQ(play().GameState, TitleScreen);
    EXPECT_EQ(Columns(), lost.columns);
}

// A loss at question 3 also turns column 2 to lost, although that question was answered right.
// Column 1 keeps its picture once question 1 has been won.
INSTANTIATE_TEST_SUITE_P(AtEachQuestion, WrongAnswer,
                         ::testing::Values(LostGame{1, {3, 3, 3}}, LostGame{2, {2, 3, 3}},
                                           LostGame{3, {2, 3, 3}}));

TEST_F(GameFlow, ShiftEscRevealsOnlyTheRightAnswerAndTheNextF12EndsTheGame) {
    for (const bool lockedRight : {false, true}) {
        StartJuniorHighGame();
        // The right answer of question 1 is in box 0, so the first round locks a wrong box and the
        // second the right one.
        const int locked = lockedRight ? 0 : 2;
        NextAndLock(locked);
        Press(Qt::Key_Escape, Qt::ShiftModifier);
        // A wrong answer revealed with F12 ends in GameOver alone; here RevealOnly is combined
        // with it.
        EXPECT_EQ(play().GameState, GameOver | RevealOnly);
        EXPECT_EQ(BoxColour(0), ColourRight);
        // A wrong locked box keeps its locked colour, because this reveal gives no verdict on the
        // player's choice.
        EXPECT_EQ(BoxColour(locked), lockedRight ? ColourRight : ColourLocked);
        EXPECT_TRUE(AllCharactersHaveColour(*main->txtAnswer[0], ColourBlackText));
        // Column 1 stays at the picture of a question being asked, and neither a win nor a loss is
        // entered.
        EXPECT_EQ(Columns(), (std::array<int, 3>{1, 0, 0}));
        Press(Qt::Key_F12);
        EXPECT_EQ(play().GameState, TitleScreen);
        EXPECT_EQ(Columns(), (std::array<int, 3>{1, 0, 0}));
    }
}

TEST_F(GameFlow, ReplayWhileLockedShowsTheSameQuestionsAgainWithoutSoundOrMarks) {
    StartJuniorHighGame();
    NextAndLock(0);
    // Read after the questions were picked, so that a mark written by the replay would show up as
    // a difference.
    const auto marks = UsedMarks();
    const std::size_t mark = Mark();
    Press(Qt::Key_Backspace, Qt::ShiftModifier);
    EXPECT_TRUE(LogSince(mark).isEmpty());
    EXPECT_EQ(play().GameState, ReadyForNext);
    EXPECT_EQ(play().QuestionNo, 0);
    EXPECT_EQ(Columns(), (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(main->txtLevel->Caption().isEmpty());
    EXPECT_TRUE(main->QuestionBox->isVisible());
    for (RichTextBox* box : main->txtAnswer) {
        EXPECT_TRUE(box->Text().isEmpty());
        EXPECT_EQ(box->BackColor(), ColourIdle);
    }
    // The replay draws no new questions but does place the answers anew, so four draws are enough.
    // The right answer stood in box 0 before and now goes to box 1, which shows that the placement
    // is not reused.
    random.script(PlacementFor(2));
    Press(Qt::Key_F12);
    EXPECT_EQ(main->QuestionBox->Text(), "Q3");
    EXPECT_EQ(main->txtAnswer[1]->Text(), "C3");
    EXPECT_EQ(UsedMarks(), marks);
}

TEST_F(GameFlow, ReplayBeforeAnyGameAsksPositionZeroWithEmptyBoxes) {
    Press(Qt::Key_Backspace, Qt::ShiftModifier);
    EXPECT_EQ(play().GameState, ReadyForNext);
    EXPECT_TRUE(main->QuestionBox->isVisible());
    random.script(PlacementFor(1));
    Press(Qt::Key_F12);
    EXPECT_EQ(play().GameState, AwaitAnswer);
    EXPECT_TRUE(main->QuestionBox->Text().isEmpty());
    // No game has picked questions yet, and the replay does not open the table to get any.
    EXPECT_FALSE(dataAccess->IsLoaded());
}

TEST_F(GameFlow, F8HidesTheAudiencePollUntilTheNextGame) {
    Press(Qt::Key_F8);
    EXPECT_FALSE(main->txtAssist->isVisible());
    EXPECT_EQ(play().GameState, TitleScreen);
    StartJuniorHighGame();
    EXPECT_TRUE(main->txtAssist->isVisible());
}

TEST_F(GameFlow, WithTheSoundOffOnlyThePlayCommandsAreLeftOut) {
    Press(Qt::Key_M);
    EXPECT_EQ(play().SoundOff, 1);
    const std::size_t mark = Mark();
    // 0.27 lies in the range that brings the final-answer cue, so sndFinal is opened at both
    // reveals and the missing play command can be seen.
    StartJuniorHighGame(0.27f);
    NextAndLock(0);
    Press(Qt::Key_F12);
    // The right answer of question 2 is in box 1, so this loses the game; the second F12 after it
    // returns to the title screen.
    NextAndLock(0);
    Press(Qt::Key_F12);
    Press(Qt::Key_F12);
    QStringList sounds;
    // Cursor calls go into the same log and are left out here.
    for (const QString& entry : LogSince(mark))
        if (entry.startsWith("snd"))
            sounds << entry;
    EXPECT_EQ(sounds,
              QStringList({"sndFingers:close", "sndPlay:open", "sndNew:open", "sndNew:prev",
                           "sndFinal:open", "sndNew:open", "sndNew:prev", "sndFinal:open",
                           "sndFingers:open", "sndFinal:close", "sndNew:close", "sndPlay:close"}));
    Press(Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(play().SoundOff, 0);
}

TEST_F(GameFlow, TheFinalAnswerCueSoundsBeforeTheVerdictOnlyForDrawsFromAQuarterToThreeTenths) {
    // The first two values lie inside the range, the lower bound included. The other two lie just
    // below it and exactly on the excluded upper bound.
    for (const float r : {0.25f, 0.2999f, 0.2499f, 0.3f}) {
        StartJuniorHighGame(r);
        NextAndLock(1); // wrong: the right answer of question 1 is in box 0
        const std::size_t mark = Mark();
        const int drawsBefore = random.drawsTaken;
        Press(Qt::Key_F12);
        const bool cue = r >= 0.25f && r < 0.3f;
        EXPECT_EQ(LogSince(mark),
                  cue ? QStringList({"sndFinal:open", "sndFinal:play"}) : QStringList())
            << r;
        // The draw is taken whether or not the cue sounds, so the script needs a reveal value for
        // each question.
        EXPECT_EQ(random.drawsTaken, drawsBefore + 1);
        EXPECT_EQ(play().GameState, GameOver);
        // Back to the title screen, from which the next round can start a game.
        Press(Qt::Key_F12);
    }
}

TEST_F(GameFlow, TheDialogClosedWithoutAChoiceAtTheFirstGameLeavesLevelZero) {
    // The picks are still made without a chosen level, but no question is asked, so no placement
    // or reveal draws are scripted.
    random.script(LoadDraws);
    NewGameChoosing(std::nullopt);
    EXPECT_EQ(questions->CurrentLevel, 0);
    EXPECT_TRUE(main->txtLevel->Caption().isEmpty());
    EXPECT_EQ(play().GameState, ReadyForNext);
    EXPECT_EQ(questions->GamePicks[0], 1);
}

TEST_F(GameFlow, ClosingTheGameScreenWhileTheLevelDialogIsOpenStartsNoGame) {
    // A termination signal closes the game screen while F12 waits in the level dialog.
    database.exec("UPDATE Sheet1 SET Used = 1 WHERE rowid IN (1, 5)");
    // Two marks are already set, one in level 1 and one in level 2, so that a wrongful clearing
    // would be noticed as well as a new mark.
    const std::vector<long long> before = UsedMarks();
    QTimer::singleShot(0, [this] {
        ASSERT_NE(qobject_cast<frmLevel*>(QApplication::activeModalWidget()), nullptr);
        // Runs while Press is still waiting in the dialog. The new-game code therefore gets
        // control back with the screen already closed and must stop there.
        main->Terminate();
    });
    Press(Qt::Key_F12);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(UsedMarks(), before) << "no questions are drawn, nor marks cleared, for no game";
    EXPECT_FALSE(dataAccess->IsLoaded()) << "the question table closed at shutdown stays closed";
}
