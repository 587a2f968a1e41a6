/*
 * Drives the game with simulated key presses and checks the state it ends in, the colours of the
 * answer boxes and what was logged. The fixture creates a question table and starts the program;
 * most tests then call AwaitFirstAnswer, which scripts the random draws so that the right answers
 * sit in known boxes. An answer is played as letter, digit, F12 (select, lock, reveal), and after
 * a right one another F12 moves on. The last test needs no game and checks the translation of Qt
 * keys alone.
 */
#include "Colours.h"
#include "GameFixture.h"
#include "GameState.h"
#include "KeyCodes.h"
#include "KeyTranslation.h"
#include "RichTextBox.h"
#include "frmLevel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {

class KeyDispatch : public GameFixture {
protected:
    void SetUp() override {
        database.create(OnePerBandTable());
        StartGame();
    }

    // A game at level 1 waiting for an answer to question 1, whose right answer is in box 0.
    void AwaitFirstAnswer() {
        // The script is used up in order: three values to draw the questions, then for each
        // question its placement and one value for no final cue. A value out of place would shift
        // those after it.
        std::vector<float> draws{0.5f, 0.5f, 0.5f};
        for (int q = 0; q < 3; ++q) {
            // Question q + 1 has its right answer in box q: for q = 2 that is box 2, with the
            // wrong ones in 3, 0 and 1. So A, B and C are right in turn.
            const auto placement = Placement(q, {(q + 1) % 4, (q + 2) % 4, (q + 3) % 4});
            draws.insert(draws.end(), placement.begin(), placement.end());
            draws.push_back(NoFinalCue);
        }
        random.script(draws);
        NewGameChoosing(0);
        Press(Qt::Key_F12);
        ASSERT_EQ(play().GameState, AwaitAnswer);
    }

    // Fails the test if a key press opens the level dialog, and closes it.
    void RefuseTheLevelDialog() {
        // Must be called before the key press: a modal dialog would hold that press in its own
        // event loop, where this timer still fires and can close it. With no dialog open the cast
        // gives null and nothing happens.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<frmLevel*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the level dialog opened";
                dialog->reject();
            }
        });
    }
};

} // namespace

TEST_F(KeyDispatch, F12WhileAnAnswerIsAwaitedDoesNothing) {
    AwaitFirstAnswer();
    const std::size_t mark = Mark();
    Press(Qt::Key_F12);
    EXPECT_EQ(play().GameState, AwaitAnswer);
    EXPECT_TRUE(LogSince(mark).isEmpty());
}

TEST_F(KeyDispatch, TheF12ThatRevealsARightAnswerDoesNotShowTheNextQuestion) {
    AwaitFirstAnswer();
    Press(Qt::Key_A);
    Press(Qt::Key_1);
    Press(Qt::Key_F12);
    EXPECT_EQ(play().GameState, ReadyForNext);
    EXPECT_EQ(play().QuestionNo, 1);
}

TEST_F(KeyDispatch, TheF12AfterARightThirdAnswerEndsTheGameWithoutStartingANewOne) {
    AwaitFirstAnswer();
    for (int q = 0; q < 3; ++q) {
        // Question 1 is already on screen; the later ones need an F12 of their own, apart from the
        // one that reveals.
        if (q > 0)
            Press(Qt::Key_F12);
        Press(static_cast<Qt::Key>(Qt::Key_A + q));
        Press(static_cast<Qt::Key>(Qt::Key_1 + q));
        Press(Qt::Key_F12);
    }
    RefuseTheLevelDialog();
    Press(Qt::Key_F12);
    // Lets the timer fire inside this test even when no dialog ran an event loop.
    QApplication::processEvents();
    EXPECT_EQ(play().GameState, TitleScreen);
}

TEST_F(KeyDispatch, ModifiedF12ActsLikeF12) {
    for (const auto modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        AwaitFirstAnswer();
        // The right answer is in box 0, so B loses and the game is over after one question. The
        // second F12 returns to the title screen, from which the next round can start anew.
        Press(Qt::Key_B);
        Press(Qt::Key_2);
        Press(Qt::Key_F12, modifier);
        EXPECT_EQ(play().GameState, GameOver) << modifier;
        Press(Qt::Key_F12, modifier);
        EXPECT_EQ(play().GameState, TitleScreen) << modifier;
    }
}

TEST_F(KeyDispatch, ShiftedLettersSelectAndADigitLocksOnlyTheSelectedAnswer) {
    AwaitFirstAnswer();
    for (const Qt::Key digit : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4})
        Press(digit); // nothing selected since the program started
    EXPECT_EQ(play().GameState, AwaitAnswer);
    EXPECT_EQ(play().SelectedAnswer, 0);

    Press(Qt::Key_B, Qt::ShiftModifier);
    Press(Qt::Key_D);
    // SelectedAnswer counts from 1, with 0 for none, while txtAnswer counts from 0: D gives 4 and
    // box 3.
    EXPECT_EQ(play().SelectedAnswer, 4);
    EXPECT_EQ(main->txtAnswer[1]->BackColor(), ColourIdle);
    EXPECT_EQ(main->txtAnswer[3]->BackColor(), ColourSelected);
    for (const Qt::Key digit : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
        Press(digit);
    // A keypad digit translates to a code of its own, so it does not lock even the answer that is
    // selected.
    Press(Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(play().GameState, AwaitAnswer);

    Press(Qt::Key_4, Qt::ShiftModifier);
    EXPECT_EQ(play().GameState, AnswerLocked);
    // Once an answer is locked, neither another letter nor its digit may change the choice.
    Press(Qt::Key_A);
    Press(Qt::Key_1);
    EXPECT_EQ(main->txtAnswer[0]->BackColor(), ColourIdle);
    EXPECT_EQ(main->txtAnswer[3]->BackColor(), ColourLocked);
    EXPECT_EQ(play().SelectedAnswer, 4);
}

TEST_F(KeyDispatch, TheLastSelectionCarriesOverToTheNextQuestion) {
    AwaitFirstAnswer();
    Press(Qt::Key_A);
    Press(Qt::Key_1);
    Press(Qt::Key_F12);
    Press(Qt::Key_F12);
    // SelectedAnswer still holds 1 from question 1, so the digit 1 locks box 0 without a letter.
    Press(Qt::Key_1); // no letter pressed for question 2
    EXPECT_EQ(play().GameState, AnswerLocked);
    EXPECT_EQ(main->txtAnswer[0]->BackColor(), ColourLocked);
}

TEST_F(KeyDispatch, EscRevealsOnlyWithShiftAlone) {
    AwaitFirstAnswer();
    Press(Qt::Key_C);
    Press(Qt::Key_3);
    for (const auto modifiers : {Qt::KeyboardModifiers(Qt::NoModifier),
                                 Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier)})
        Press(Qt::Key_Escape, modifiers);
    EXPECT_EQ(play().GameState, AnswerLocked);
    Press(Qt::Key_Escape, Qt::ShiftModifier);
    // C is a wrong answer, hence GameOver; RevealOnly is a flag added to that state.
    EXPECT_EQ(play().GameState, GameOver | RevealOnly);
}

TEST_F(KeyDispatch, ShiftRAloneClearsTheUsedMarksOpeningTheTableIfNeeded) {
    std::vector<QuestionRow> rows = OnePerBandTable();
    for (QuestionRow& row : rows)
        row.Used = 1LL;
    // SetUp already started a game on a table without these marks, so that game goes before its
    // file is replaced.
    main.reset();
    QFile::remove(databasePath);
    database.create(rows);
    StartGame();
    for (const auto modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::AltModifier),
          Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier)})
        Press(Qt::Key_R, modifiers);
    // The refused presses have not even opened the table, so the accepted one below has to open it
    // itself.
    EXPECT_FALSE(dataAccess->IsLoaded());
    EXPECT_EQ(UsedMarks(), std::vector<long long>(9, 1));
    Press(Qt::Key_R, Qt::ShiftModifier);
    EXPECT_TRUE(dataAccess->IsLoaded());
    EXPECT_EQ(UsedMarks(), std::vector<long long>(9, 0));
    EXPECT_EQ(play().GameState, TitleScreen);
}

TEST_F(KeyDispatch, BackspaceReplaysOnlyWithShiftAlone) {
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Backspace, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(play().GameState, TitleScreen);
    Press(Qt::Key_Backspace, Qt::ShiftModifier);
    EXPECT_EQ(play().GameState, ReadyForNext);
}

TEST_F(KeyDispatch, MSwitchesTheSoundWithAnyModifierAndSendsNoCommand) {
    const std::size_t mark = Mark();
    Press(Qt::Key_M);
    EXPECT_EQ(play().SoundOff, 1);
    Press(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(play().SoundOff, 0);
    Press(Qt::Key_M, Qt::ShiftModifier);
    EXPECT_EQ(play().SoundOff, 1);
    EXPECT_TRUE(LogSince(mark).isEmpty());
}

TEST_F(KeyDispatch, AltF4ClosesTheGameScreenThroughItsShutdown) {
    AwaitFirstAnswer();
    Press(Qt::Key_F4, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(main->isVisible());
    // Taken after the refused Ctrl+Alt+F4, so that the close command found below comes from
    // Alt+F4.
    const std::size_t mark = Mark();
    Press(Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(dataAccess->IsLoaded());
    EXPECT_TRUE(LogSince(mark).contains("sndPlay:close"));
    EXPECT_EQ(cursor.count, 0);
}

TEST(KeyTranslation, QtKeysBecomeTheCodesOfTheKeyDispatch) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int16_t code;
        int16_t shift;
    };
    // The keypad modifier never shows in the shift value; it only picks the code, and only for
    // digits here: 1 becomes KeyNumpad0 + 1, while Page Down keeps its code. A key without a use
    // gives 0.
    const Case cases[] = {
        {Qt::Key_A, Qt::ShiftModifier, KeyA, ShiftMask},
        {Qt::Key_D, Qt::NoModifier, KeyA + 3, 0},
        {Qt::Key_R, Qt::ShiftModifier | Qt::ControlModifier, KeyR, ShiftMask | CtrlMask},
        {Qt::Key_F4, Qt::AltModifier, KeyF4, AltMask},
        {Qt::Key_F12, Qt::NoModifier, KeyF12, 0},
        {Qt::Key_1, Qt::NoModifier, Key1, 0},
        {Qt::Key_1, Qt::KeypadModifier, KeyNumpad0 + 1, 0},
        {Qt::Key_PageUp, Qt::NoModifier, KeyPageUp, 0},
        {Qt::Key_PageDown, Qt::KeypadModifier, KeyPageDown, 0},
        {Qt::Key_Backspace, Qt::ShiftModifier, KeyBackspace, ShiftMask},
        {Qt::Key_Escape, Qt::ShiftModifier, KeyEscape, ShiftMask},
        {Qt::Key_Space, Qt::NoModifier, 0, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        // With no X display to ask, the code comes from the Qt key alone.
        const KeyStroke press = TranslateKey(event, nullptr);
        EXPECT_EQ(press.KeyCode, c.code) << c.key;
        EXPECT_EQ(press.Shift, c.shift) << c.key;
    }
}
