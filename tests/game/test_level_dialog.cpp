/*
 * Opens the level dialog and checks which level it stores, where it opens and how it answers the
 * keyboard. Since exec blocks until the dialog closes, the tests queue a zero timer first; it
 * fires in the dialog's own event loop, sends the clicks or keys and notes what must be seen while
 * the dialog is open. The dialog writes the choice into the variable it was built with, which the
 * tests read afterwards. The last test does the same from within a running game.
 */
#include "GameFixture.h"
#include "frmLevel.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

TEST(LevelDialog, AClickStoresTheLevelAndClosesTheDialog) {
    for (int16_t index = 0; index < 3; ++index) {
        int16_t level = 0;
        frmLevel dialog(level, nullptr);
        QTimer::singleShot(0, [&] { QTest::mouseClick(dialog.butLevel[index], Qt::LeftButton); });
        dialog.exec();
        // Levels count from 1 and buttons from 0: button 2 stores level 3.
        EXPECT_EQ(level, index + 1);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(LevelDialog, OpensCentredWithTheFocusOnElementaryAndClosedOtherwiseKeepsTheLevel) {
    int16_t level = 2;
    frmLevel dialog(level, nullptr);
    EXPECT_EQ(dialog.size(), QSize(241, 250));
    EXPECT_EQ(dialog.butLevel[0]->text(), "Elementary");
    EXPECT_EQ(dialog.butLevel[1]->text(), "Jr. High");
    EXPECT_EQ(dialog.butLevel[2]->text(), "High School");
    EXPECT_EQ(dialog.butLevel[1]->geometry(), QRect(8, 88, 225, 73));
    // Focus and position are noted while the dialog is open and compared once exec has returned.
    QWidget* focused = nullptr;
    QPoint centre;
    QTimer::singleShot(0, [&] {
        focused = dialog.focusWidget();
        centre = dialog.geometry().center();
        dialog.close();
    });
    dialog.exec();
    EXPECT_EQ(focused, dialog.butLevel[0]);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Allows a little rounding, as centres are whole pixels: a side of 250 has no middle pixel.
    EXPECT_LE((centre - screen.center()).manhattanLength(), 2);
    EXPECT_EQ(level, 2);
}

namespace {

struct KeyPress {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct DialogKeys {
    const char* name;
    std::vector<KeyPress> keys;
    int16_t levelPressed; // 0: the keys press no button, and the dialog stays open
};

void PrintTo(const DialogKeys& keys, std::ostream* out) {
    *out << keys.name;
}

// The focus starts on the first button, so two moves reach the third: Tab, Tab, Enter gives 3, and
// the Esc presses in between must neither close the dialog nor move the focus.
const DialogKeys KeyCases[] = {
    {"EscDoesNothing", {{Qt::Key_Escape}}, 0},
    {"EscTwiceDoesNothing", {{Qt::Key_Escape}, {Qt::Key_Escape}}, 0},
    {"ShiftEscDoesNothing", {{Qt::Key_Escape, Qt::ShiftModifier}}, 0},
    {"TabOnlyMovesTheFocus", {{Qt::Key_Tab}, {Qt::Key_Escape}}, 0},
    {"SpacePressesTheFocusedElementary", {{Qt::Key_Space}}, 1},
    {"EnterPressesTheFocusedButton", {{Qt::Key_Tab}, {Qt::Key_Return}}, 2},
    {"TheArrowsMoveTheFocus", {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Space}}, 3},
    {"EscBetweenTheKeysChangesNothing",
     {{Qt::Key_Escape}, {Qt::Key_Tab}, {Qt::Key_Escape}, {Qt::Key_Tab}, {Qt::Key_Enter}},
     3},
};

class LevelDialogKeys : public testing::TestWithParam<DialogKeys> {};

} // namespace

TEST_P(LevelDialogKeys, DoWhatADialogOfThreePushButtonsDoes) {
    int16_t level = 0; // the first game of a run
    frmLevel dialog(level, nullptr);
    bool openAfterKeys = false;
    // No level has this value, so a timer that never ran cannot pass for keys that did nothing.
    int16_t levelAfterKeys = -1;
    QTimer::singleShot(0, [&] {
        // Through the window, as the window system delivers them.
        for (const KeyPress& press : GetParam().keys)
            QTest::keyClick(dialog.windowHandle(), press.key, press.modifiers);
        // Noted before the click below, which would otherwise hide whether the keys alone closed
        // the dialog or stored a level.
        openAfterKeys = dialog.isVisible();
        levelAfterKeys = level;
        // Ends exec when the keys left the dialog open, and shows that its buttons still work
        // after them.
        if (openAfterKeys)
            QTest::mouseClick(dialog.butLevel[1], Qt::LeftButton);
    });
    const int result = dialog.exec();
    EXPECT_EQ(result, QDialog::Accepted);
    if (GetParam().levelPressed == 0) {
        EXPECT_TRUE(openAfterKeys) << "the keys closed the dialog";
        EXPECT_EQ(levelAfterKeys, 0);
        EXPECT_EQ(level, 2) << "the click after the keys chooses the level";
    } else {
        EXPECT_FALSE(openAfterKeys);
        EXPECT_EQ(levelAfterKeys, GetParam().levelPressed);
        EXPECT_EQ(level, GetParam().levelPressed);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, LevelDialogKeys, testing::ValuesIn(KeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

using LevelDialogInAGame = GameFixture;

TEST_F(LevelDialogInAGame, EscAtTheFirstGameNeitherClosesTheDialogNorLosesAMark) {
    database.create(OnePerBandTable());
    // One mark at level 1 and one at level 3, at positions 0 and 8 of the list compared at the
    // end.
    database.exec("UPDATE Sheet1 SET Used = 1 WHERE rowid IN (1, 9)");
    StartGame();
    random.script({0.0f, 0.0f, 0.0f});
    bool openAfterEsc = false;
    // Queued before F12, because that press returns only when the dialog it opens has closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmLevel*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "the level dialog is not open";
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        openAfterEsc = dialog->isVisible();
        QTest::mouseClick(dialog->butLevel[1], Qt::LeftButton);
    });
    Press(Qt::Key_F12);
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(questions->CurrentLevel, 2);
    // The game is played at the level clicked: level 2's questions at positions 3 to 5 are
    // drawn, and the marks of levels 1 and 3 stay.
    EXPECT_EQ(UsedMarks(), (std::vector<long long>{1, 0, 0, 1, 1, 1, 0, 0, 1}));
}
