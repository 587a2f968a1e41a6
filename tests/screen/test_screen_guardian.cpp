// The guardian on a real X server with several modes: each test serves a game on a thread of
// its own, as the forked guardian process does, and looks at the desktop over its own
// connection.
#include "ChangeRes.h"
#include "DisplayClaim.h"
#include "GuardianProcess.h"
#include "ScreenGuardian.h"
#include "TestDesktop.h"
#include "ViewTaskBar.h"
#include "X11TaskBarWindows.h"
#include "XRandrDisplaySettings.h"
#include "XorgDummyTest.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// Last: Xlib's macros clash with the headers above.
#include "XTestWindows.h"

namespace {

// A game whose guardian serves it on a thread.
struct ServedGame {
    ServedGame() {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            throw std::runtime_error("no socket pair");
        guardian = std::make_unique<ScreenGuardian>(ends[0]);
        serving = std::thread([end = ends[1]] {
            ServeGame(end);
            close(end);
        });
    }
    ~ServedGame() { GoAndWaitForTheGuardian(); }
    // The game goes without a word, as when it is killed; returns once the guardian is done.
    void GoAndWaitForTheGuardian() {
        guardian.reset();
        if (serving.joinable())
            serving.join();
    }

    std::unique_ptr<ScreenGuardian> guardian;
    std::thread serving;
};

// The screen layers the game takes the screen with, telling its guardian.
struct GameScreen {
    GameScreen(const std::string& display, ScreenGuardian& guardian)
        : settings(XRandrDisplaySettings::open(display, &guardian)),
          windows(X11TaskBarWindows::open(display, &guardian)) {}
    // What the start-up sequence takes: the display mode and the task bar.
    void Take() {
        ChangeRes changeRes(*settings);
        if (changeRes.GetScreenRes() != "1024x768")
            changeRes.SetScreenRes(1024, 768, 16, 75);
        ViewTaskBar(*windows).HideTaskBar();
    }
    std::unique_ptr<XRandrDisplaySettings> settings;
    std::unique_ptr<X11TaskBarWindows> windows;
};

class Guardian : public XorgDummyTest {
protected:
    void SetUp() override {
        XorgDummyTest::SetUp();
        if (!ServerUp())
            return;
        test_ = std::make_unique<TestConnection>(display_);
        panel_ = makeTestWindow(test_->display, true, true);
    }

    bool DisplayFree() const { return OwnDisplayClaim(display_).claim.Take(); }

    std::unique_ptr<TestConnection> test_;
    Window panel_ = 0;
};

struct DesktopCase {
    const char* name;
    const char* secondMonitor; // where, or null for one monitor
};

void PrintTo(const DesktopCase& c, std::ostream* out) {
    *out << c.name;
}

class GuardianOnDesktops : public Guardian, public testing::WithParamInterface<DesktopCase> {};

TEST_P(GuardianOnDesktops, GivesBackWhatTheGameLeftTakenWhenTheGameGoesWithoutAWord) {
    if (GetParam().secondMonitor) {
        ASSERT_TRUE(TestDesktop::AddSecondMonitor(display_, GetParam().secondMonitor));
    }
    const DesktopLayout before = desktopLayout(display_);
    ServedGame game;
    ASSERT_EQ(game.guardian->ClaimDisplay(display_), ScreenGuardian::Claim::Claimed);
    EXPECT_FALSE(DisplayFree());
    GameScreen(display_, *game.guardian).Take();
    ASSERT_EQ(modeInForce(display_), (ScreenMode{1024, 768, 75}));
    ASSERT_FALSE(isMapped(test_->display, panel_));

    game.GoAndWaitForTheGuardian();
    EXPECT_EQ(desktopLayout(display_), before);
    EXPECT_TRUE(isMapped(test_->display, panel_));
    EXPECT_TRUE(DisplayFree());
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, GuardianOnDesktops,
    testing::Values(DesktopCase{"OneMonitor", nullptr},
                    DesktopCase{"SecondMonitorRightOfThePrimary", "--right-of"},
                    DesktopCase{"SecondMonitorLeftOfThePrimary", "--left-of"}),
    [](const testing::TestParamInfo<DesktopCase>& info) { return std::string(info.param.name); });

TEST_F(Guardian, TouchesNothingOnceTheGameSaysItHasGivenEverythingBack) {
    ServedGame game;
    ASSERT_EQ(game.guardian->ClaimDisplay(display_), ScreenGuardian::Claim::Claimed);
    GameScreen(display_, *game.guardian).Take();
    // What the game left is its own business now (here: everything still taken).
    game.guardian->GivenBack();
    EXPECT_TRUE(DisplayFree()) << "the claim is gone by the time GivenBack returns";
    game.GoAndWaitForTheGuardian();
    EXPECT_EQ(modeInForce(display_), (ScreenMode{1024, 768, 75}));
    EXPECT_FALSE(isMapped(test_->display, panel_));
}

TEST_F(Guardian, LeavesAloneWhatAnotherProgramChangedMeanwhile) {
    const Window secondPanel = makeTestWindow(test_->display, true, true);
    const Window vanishingPanel = makeTestWindow(test_->display, true, true);
    ServedGame game;
    ASSERT_EQ(game.guardian->ClaimDisplay(display_), ScreenGuardian::Claim::Claimed);
    GameScreen(display_, *game.guardian).Take();
    ASSERT_TRUE(TestDesktop::Xrandr(display_, {"--output", "DUMMY0", "--mode", "800x600"}));
    XMapWindow(test_->display, secondPanel);
    XDestroyWindow(test_->display, vanishingPanel);
    XSync(test_->display, False);
    const DesktopLayout changedByOthers = desktopLayout(display_);

    game.GoAndWaitForTheGuardian();
    EXPECT_EQ(desktopLayout(display_), changedByOthers);
    EXPECT_TRUE(isMapped(test_->display, panel_)) << "the panel still hidden is shown";
    EXPECT_TRUE(isMapped(test_->display, secondPanel));
    EXPECT_TRUE(DisplayFree());
}

TEST_F(Guardian, AGameThatGoesBeforeTakingAnythingLeavesTheDesktopAsItWas) {
    const DesktopLayout before = desktopLayout(display_);
    {
        ServedGame game;
        ASSERT_EQ(game.guardian->ClaimDisplay(display_), ScreenGuardian::Claim::Claimed);
    }
    EXPECT_EQ(desktopLayout(display_), before);
    EXPECT_TRUE(isMapped(test_->display, panel_));
    EXPECT_TRUE(DisplayFree());
}

TEST_F(Guardian, ASecondGameFindsTheDisplayClaimedUntilTheFirstHasGone) {
    auto first = std::make_unique<ServedGame>();
    ASSERT_EQ(first->guardian->ClaimDisplay(display_), ScreenGuardian::Claim::Claimed);
    {
        ServedGame second;
        EXPECT_EQ(second.guardian->ClaimDisplay(display_), ScreenGuardian::Claim::Busy);
        second.serving.join(); // its guardian ends at once, with the game still there
    }
    first.reset();
    ServedGame third;
    EXPECT_EQ(third.guardian->ClaimDisplay(display_), ScreenGuardian::Claim::Claimed);
}

TEST_F(Guardian, WithoutAReachableDisplayThereIsNoGuardian) {
    ServedGame game;
    EXPECT_EQ(game.guardian->ClaimDisplay(":65000"), ScreenGuardian::Claim::NoGuardian);
    game.serving.join();
}

} // namespace
