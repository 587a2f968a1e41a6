#include "GameSession.h"
#include "ScreenReading.h"

#include <sys/wait.h>

using StartAndExit = GameSession;

TEST_F(StartAndExit, TheGameTakesTheScreenAtStartAndAltF4GivesItBack) {
    StartServer(Server::ModeChanging);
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

    Key("alt+F4");
    const auto status = WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    ExpectScreenGivenBack();
    EXPECT_EQ(db.fileBytes(), before);
}
