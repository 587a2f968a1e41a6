/*
 * Checks the Qt versions of the cursor and display calls against the running application, first
 * alone and then below ChangeRes and ViewTaskBar. The tests need a QGuiApplication with a primary
 * screen. Override cursors belong to the whole application, so the cursor tests finish by emptying
 * that stack for whichever test comes next. The display tests compare with the screen's geometry,
 * which has to stay the same throughout.
 */
#include "ChangeRes.h"
#include "PlatformScreen.h"
#include "QtCursorDisplay.h"
#include "QtDisplaySettings.h"
#include "ScreenGuardian.h"
#include "ViewTaskBar.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The pointer is null when no override cursor is set, so it is tested before the shape is read.
bool cursorBlank() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BlankCursor;
}

// Qt gives no depth to ask for, so this pops the cursors and counts them. It leaves the stack
// empty and therefore belongs at the end of a test.
int overrideDepth() {
    int depth = 0;
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
        ++depth;
    }
    return depth;
}

TEST(QtCursorDisplay, BlanksTheCursorOnlyWhileTheCountIsNegative) {
    QtCursorDisplay display;
    EXPECT_EQ(display.Count(), 0);
    EXPECT_FALSE(cursorBlank());
    EXPECT_EQ(display.ShowCursor(false), -1);
    EXPECT_TRUE(cursorBlank());
    EXPECT_EQ(display.ShowCursor(false), -2);
    EXPECT_TRUE(cursorBlank());
    EXPECT_EQ(display.ShowCursor(true), -1);
    EXPECT_TRUE(cursorBlank());
    EXPECT_EQ(display.ShowCursor(true), 0);
    EXPECT_FALSE(cursorBlank());
    // Above 0 the cursor is simply shown. One hide from 1 only comes back to 0, so it must not
    // blank.
    EXPECT_EQ(display.ShowCursor(true), 1);
    EXPECT_EQ(display.ShowCursor(false), 0);
    EXPECT_FALSE(cursorBlank());
    // The push on the way below 0 and the pop on the way back have to balance.
    EXPECT_EQ(overrideDepth(), 0);
}

TEST(QtCursorDisplay, PushesOneOverrideCursorHoweverDeepTheCountGoes) {
    QtCursorDisplay display;
    // The count reaches -5 with one cursor pushed, so a single pop is enough once the count is
    // back at 0.
    for (int i = 0; i < 5; ++i)
        display.ShowCursor(false);
    EXPECT_EQ(overrideDepth(), 1);
}

TEST(QtDisplaySettings, ReportsThePrimaryScreenAsItsOneMode) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QtDisplaySettings settings;
    DEVMODEA current{};
    ASSERT_NE(settings.EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, current), 0);
    EXPECT_EQ(current.dmPelsWidth, uint32_t(screen->geometry().width()));
    EXPECT_EQ(current.dmPelsHeight, uint32_t(screen->geometry().height()));
    EXPECT_EQ(current.dmBitsPerPel, uint32_t(screen->depth()));
    EXPECT_EQ(current.dmSize, sizeof(DEVMODEA));

    DEVMODEA listed{};
    EXPECT_NE(settings.EnumDisplaySettingsA(nullptr, 0, listed), 0);
    // Index 0 has to give the same record, byte for byte, as asking for the mode in force.
    EXPECT_EQ(std::memcmp(&listed, &current, sizeof listed), 0);
    // Index 1 is already past the end of the list, and the zero result is what ends an enumeration
    // loop.
    DEVMODEA beyond{};
    EXPECT_EQ(settings.EnumDisplaySettingsA(nullptr, 1, beyond), 0);
}

TEST(QtDisplaySettings, GetScreenResGivesThePrimaryScreensPixelSize) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    QtDisplaySettings settings;
    const ScreenTwips twips = settings.Screen();
    EXPECT_FLOAT_EQ(twips.twipsPerPixelX, 15); // device pixels, whatever the screen's DPI
    EXPECT_FLOAT_EQ(twips.twipsPerPixelY, 15);
    ChangeRes changeRes(settings);
    EXPECT_EQ(changeRes.GetScreenRes(), std::to_string(screen->geometry().width()) + "x" +
                                            std::to_string(screen->geometry().height()));
    EXPECT_EQ(changeRes.SavedBpp, screen->depth());
}

TEST(QtDisplaySettings, ChangesNothingAndRefusesAnyOtherMode) {
    const QRect before = QGuiApplication::primaryScreen()->geometry();
    QtDisplaySettings settings;
    DEVMODEA other{};
    // Adding to the present size makes a mode that differs on any screen: 800x600 would become
    // 1024x768.
    other.dmPelsWidth = uint32_t(before.width()) + 224;
    other.dmPelsHeight = uint32_t(before.height()) + 168;
    other.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    EXPECT_EQ(settings.ChangeDisplaySettingsA(other, 0), DISP_CHANGE_BADMODE);

    DEVMODEA same{};
    // A record read back from the settings is the one request that can be met, so it is accepted
    // without anything having to change.
    settings.EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, same);
    EXPECT_EQ(settings.ChangeDisplaySettingsA(same, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), before);
}

TEST(MakePlatformScreen, OffX11GivesNoTaskBarAndAScreenThatStaysAsItIs) {
    // The expectations below hold only off X11, so the test stops at once on that platform.
    ASSERT_NE(QGuiApplication::platformName(), QLatin1String("xcb"));
    ScreenGuardian noGuardian(-1);
    X11BackendsAhead nothingAhead("", noGuardian);
    PlatformScreen platform = makePlatformScreen(noGuardian, nothingAhead);
    EXPECT_FALSE(platform.alreadyRunning);
    // All three parts are needed even without a task bar, because the code below uses them without
    // a null check.
    ASSERT_TRUE(platform.display && platform.taskBar && platform.cursor);
    // A handle of 0 means that no such window was found, and the 0 from SetWindowPos means that
    // nothing was moved or hidden.
    EXPECT_EQ(platform.taskBar->FindWindowA("Shell_traywnd", ""), 0u);
    EXPECT_EQ(platform.taskBar->SetWindowPos(0, 0, 0, 0, 0, 0, SWP_HIDEWINDOW), 0);

    const QRect before = QGuiApplication::primaryScreen()->geometry();
    ChangeRes changeRes(*platform.display);
    ViewTaskBar taskBar(*platform.taskBar);
    // Taken before the change is asked for, so that the last line can show that the reported size
    // is still the same.
    const std::string text = changeRes.GetScreenRes();
    changeRes.SetScreenRes(1024, 768, 16, 75);
    // Hiding and showing must get by without a window, as the lookup finds none here.
    taskBar.HideTaskBar();
    taskBar.ShowTaskBar();
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), before);
    EXPECT_EQ(changeRes.GetScreenRes(), text);
}

} // namespace
