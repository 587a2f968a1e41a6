// The display mode and task bar backends on a real X server with several modes: Xorg with
// the dummy video driver, started by the test.
#include "ChangeRes.h"
#include "ViewTaskBar.h"
#include "X11TaskBarWindows.h"
#include "XRandrDisplaySettings.h"
#include "XServer.h"

#include <gtest/gtest.h>

// Last: Xlib's macros clash with the headers above.
#include "XTestWindows.h"

#include <X11/extensions/Xrandr.h>

namespace {

class XorgDummy : public testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<XServer>(
            XServer::xorgDummy(QUORVEX_SOURCE_DIR "/tests/screen/xorg-dummy.conf"));
        if (!server_->running()) {
            if (qgetenv("CI") == "true")
                FAIL() << "Xorg with the dummy driver must start under CI:\n" << server_->failure();
            GTEST_SKIP() << "Xorg with the dummy driver could not start here (needs root and "
                            "xserver-xorg-video-dummy); set CI=true to make this a failure.\n"
                         << server_->failure();
        }
        display_ = server_->display();
        settings_ = XRandrDisplaySettings::open(display_);
        windows_ = X11TaskBarWindows::open(display_);
        ASSERT_TRUE(settings_ && windows_);
    }

    std::unique_ptr<XServer> server_;
    std::string display_;
    std::unique_ptr<XRandrDisplaySettings> settings_;
    std::unique_ptr<X11TaskBarWindows> windows_;
};

TEST_F(XorgDummy, GetScreenResReportsTheStartMode) {
    ChangeRes changeRes(*settings_);
    EXPECT_EQ(changeRes.GetScreenRes(), "1280x1024");
    EXPECT_EQ(changeRes.SavedWidth, 1280);
    EXPECT_EQ(changeRes.SavedHeight, 1024);
    EXPECT_EQ(changeRes.SavedBpp, 32); // depth 24 is stored in 32 bits per pixel
    EXPECT_EQ(changeRes.SavedFrequency, 60);
}

TEST_F(XorgDummy, SetScreenResSwitchesTo1024x768At75HzAndTheRecordedModeBack) {
    ChangeRes changeRes(*settings_);
    ASSERT_EQ(changeRes.GetScreenRes(), "1280x1024");

    changeRes.SetScreenRes(1024, 768, 16, 75);
    EXPECT_EQ(modeInForce(display_), (ScreenMode{1024, 768, 75}));
    ChangeRes afterSwitch(*settings_);
    EXPECT_EQ(afterSwitch.GetScreenRes(), "1024x768"); // seen at once, not stale
    EXPECT_EQ(afterSwitch.SavedFrequency, 75);

    changeRes.SetScreenRes(changeRes.SavedWidth, changeRes.SavedHeight, changeRes.SavedBpp,
                           changeRes.SavedFrequency);
    EXPECT_EQ(modeInForce(display_), (ScreenMode{1280, 1024, 60}));
    EXPECT_EQ(afterSwitch.GetScreenRes(), "1280x1024");
}

TEST_F(XorgDummy, ListsEverySizeAtEachOfItsRates) {
    std::vector<ScreenMode> listed;
    DEVMODEA record{};
    for (int32_t index = 0; settings_->EnumDisplaySettingsA(nullptr, index, record); ++index) {
        EXPECT_EQ(record.dmBitsPerPel, 32u);
        EXPECT_EQ(record.dmFields, 0x5C0000u);
        listed.push_back(
            {int(record.dmPelsWidth), int(record.dmPelsHeight), int(record.dmDisplayFrequency)});
    }
    for (const ScreenMode& configured : {ScreenMode{1280, 1024, 60}, ScreenMode{1024, 768, 75},
                                         ScreenMode{1024, 768, 60}, ScreenMode{800, 600, 60}})
        EXPECT_NE(std::find(listed.begin(), listed.end(), configured), listed.end()) << configured;
}

TEST_F(XorgDummy, ARateTheSizeDoesNotOfferGetsTheNearestOfferedRate) {
    ChangeRes changeRes(*settings_);
    changeRes.SetScreenRes(1024, 768, 32, 61);
    EXPECT_EQ(modeInForce(display_), (ScreenMode{1024, 768, 60}));
}

TEST_F(XorgDummy, ASizeTheScreenDoesNotOfferChangesNothing) {
    DEVMODEA record{};
    record.dmPelsWidth = 1000;
    record.dmPelsHeight = 700;
    record.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    EXPECT_EQ(settings_->ChangeDisplaySettingsA(record, 0), DISP_CHANGE_BADMODE);
    EXPECT_EQ(modeInForce(display_), (ScreenMode{1280, 1024, 60}));
}

TEST_F(XorgDummy, AnXErrorOnOurConnectionDoesNotEndTheProgram) {
    // The server answers a rate the size lacks with BadValue, which Xlib's own handler
    // would make fatal.
    XConnection connection(display_);
    XRRScreenConfiguration* config = XRRGetScreenInfo(connection.display(), connection.root());
    Rotation rotation = 0;
    const SizeID size = XRRConfigCurrentConfiguration(config, &rotation);
    XRRSetScreenConfigAndRate(connection.display(), config, connection.root(), size, rotation, 61,
                              CurrentTime);
    XSync(connection.display(), False);
    XRRFreeScreenConfigInfo(config);
    EXPECT_EQ(modeInForce(display_), (ScreenMode{1280, 1024, 60}));
}

TEST_F(XorgDummy, HideTaskBarUnmapsThePanelsAndShowTaskBarMapsThemAgain) {
    TestConnection test(display_);
    const Window panel = makeTestWindow(test.display, true, true);
    const Window secondPanel = makeTestWindow(test.display, true, true);
    const Window other = makeTestWindow(test.display, false, true);
    const Window idleDock = makeTestWindow(test.display, true, false); // never shown by anyone
    ViewTaskBar taskBar(*windows_);

    taskBar.HideTaskBar();
    EXPECT_FALSE(isMapped(test.display, panel));
    EXPECT_FALSE(isMapped(test.display, secondPanel));
    EXPECT_TRUE(isMapped(test.display, other));

    taskBar.ShowTaskBar();
    EXPECT_TRUE(isMapped(test.display, panel));
    EXPECT_TRUE(isMapped(test.display, secondPanel));
    EXPECT_TRUE(isMapped(test.display, other));
    EXPECT_FALSE(isMapped(test.display, idleDock));
}

TEST_F(XorgDummy, APanelHiddenByAnEarlierRunIsShownAgain) {
    TestConnection test(display_);
    const Window panel = makeTestWindow(test.display, true, true);
    {
        auto earlierRun = X11TaskBarWindows::open(display_);
        ViewTaskBar(*earlierRun).HideTaskBar();
    }
    ASSERT_FALSE(isMapped(test.display, panel));
    ViewTaskBar(*windows_).ShowTaskBar();
    EXPECT_TRUE(isMapped(test.display, panel));
}

TEST_F(XorgDummy, APanelCreatedAgainIsFoundAfresh) {
    TestConnection test(display_);
    const Window first = makeTestWindow(test.display, true, true);
    ViewTaskBar taskBar(*windows_);
    const HWND firstHandle = windows_->FindWindowA("Shell_traywnd", "");
    EXPECT_EQ(firstHandle, HWND(first));
    XDestroyWindow(test.display, first);
    const Window again = makeTestWindow(test.display, true, true);

    taskBar.HideTaskBar();
    EXPECT_FALSE(isMapped(test.display, again));
    taskBar.ShowTaskBar();
    EXPECT_TRUE(isMapped(test.display, again));
}

TEST_F(XorgDummy, WithoutAPanelTheHandleIsNullAndNothingHappens) {
    TestConnection test(display_);
    const Window other = makeTestWindow(test.display, false, true);
    EXPECT_EQ(windows_->FindWindowA("Shell_traywnd", ""), 0u);
    EXPECT_EQ(windows_->SetWindowPos(0, 0, 0, 0, 0, 0, SWP_HIDEWINDOW), 0);
    ViewTaskBar(*windows_).HideTaskBar();
    EXPECT_TRUE(isMapped(test.display, other));
}

TEST_F(XorgDummy, APanelThatVanishedBeforeItIsHiddenDoesNotEndTheProgram) {
    TestConnection test(display_);
    const Window panel = makeTestWindow(test.display, true, true);
    const HWND handle = windows_->FindWindowA("Shell_traywnd", "");
    ASSERT_EQ(handle, HWND(panel));
    XDestroyWindow(test.display, panel);
    XSync(test.display, False);
    windows_->SetWindowPos(handle, 0, 0, 0, 0, 0, SWP_HIDEWINDOW);
    EXPECT_EQ(windows_->FindWindowA("Shell_traywnd", ""), 0u);
}

} // namespace
