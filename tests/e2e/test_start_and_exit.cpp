/*
 * Starts the game on a small table and ends it again, checking the screen mode, the panel, the
 * title screen and its logo, and that the database file stays byte for byte the same.
 */
#include "GameSession.h"
#include "ScreenReading.h"
#include "SvgWidgetLogo.h"

using StartAndExit = GameSession;

TEST_F(StartAndExit, TheGameTakesTheScreenAtStartAndAltF4GivesItBack) {
    StartServer(Server::ModeChanging);
    // Without this the mode check after the start could pass without any switch.
    ASSERT_EQ(Mode(), StartMode);
    db.create({Row(1, 1), Row(1, 2), Row(1, 4)});
    const QByteArray before = db.fileBytes();
    StartGame();
    EXPECT_EQ(Mode(), GameMode);
    EXPECT_FALSE(PanelMapped()) << "the panel stays on screen";
    const QImage title = Screen();
    EXPECT_TRUE(showsTitleScreen(title));
    for (int column = 1; column <= 3; ++column)
        EXPECT_EQ(progressOf(title, column), Progress::Waiting) << "column " << column;

    ExitWithStatusZero();
    EXPECT_EQ(db.fileBytes(), before);
}

TEST_F(StartAndExit, TheTitleScreenShowsTheLogoPixelForPixelAsQtsSvgWidgetDrawsIt) {
    StartServer(Server::Plain);
    db.create({Row(1, 1), Row(1, 2), Row(1, 4)});
    StartGame();
    const QImage expected = LogoShownBySvgWidget(Board::LogoBig);
    // A null image would leave nothing to compare with.
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(DifferentPixels(Screen().copy(Board::LogoBig), expected), 0);
    ExitWithStatusZero();
}
