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
    EXPECT_LE((centre - screen.center()).manhattanLength(), 2);
    EXPECT_EQ(level, 2);
}
