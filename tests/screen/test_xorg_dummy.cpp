// The display mode and task bar backends on a real X server with several modes: Xorg with
// the dummy video driver, started by the test.
#include "ChangeRes.h"
#include "ViewTaskBar.h"
#include "X11TaskBarWindows.h"
#include "XRandrDisplaySettings.h"
#include "XServer.h"

#include <gtest/gtest.h>

// Last: Xlib's macros clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

struct Mode {
    int width = 0;
    int height = 0;
    int rate = 0;
    bool operator==(const Mode&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Mode& mode) {
    return out << mode.width << "x" << mode.height << "@" << mode.rate;
}

// A connection of the test's own, so what it sees owes nothing to the code under test.
class TestConnection {
public:
    explicit TestConnection(const std::string& name) : display(XOpenDisplay(name.c_str())) {}
    ~TestConnection() {
        if (display)
            XCloseDisplay(display);
    }
    Display* display;
};

Mode modeInForce(const std::string& displayName) {
    TestConnection fresh(displayName);
    XRRScreenConfiguration* config =
        XRRGetScreenInfo(fresh.display, DefaultRootWindow(fresh.display));
    Rotation rotation = 0;
    const int index = XRRConfigCurrentConfiguration(config, &rotation);
    int count = 0;
    const XRRScreenSize* sizes = XRRConfigSizes(config, &count);
    const Mode mode{sizes[index].width, sizes[index].height, XRRConfigCurrentRate(config)};
    XRRFreeScreenConfigInfo(config);
    return mode;
}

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
    EXPECT_EQ(modeInForce(display_), (Mode{1024, 768, 75}));
    ChangeRes afterSwitch(*settings_);
    EXPECT_EQ(afterSwitch.GetScreenRes(), "1024x768"); // seen at once, not stale
    EXPECT_EQ(afterSwitch.SavedFrequency, 75);

    changeRes.SetScreenRes(changeRes.SavedWidth, changeRes.SavedHeight, changeRes.SavedBpp,
                           changeRes.SavedFrequency);
    EXPECT_EQ(modeInForce(display_), (Mode{1280, 1024, 60}));
    EXPECT_EQ(afterSwitch.GetScreenRes(), "1280x1024");
}

TEST_F(XorgDummy, ListsEverySizeAtEachOfItsRates) {
    std::vector<Mode> listed;
    DEVMODEA record{};
    for (int32_t index = 0; settings_->EnumDisplaySettingsA(nullptr, index, record); ++index) {
        EXPECT_EQ(record.dmBitsPerPel, 32u);
        EXPECT_EQ(record.dmFields, 0x5C0000u);
        listed.push_back(
            {int(record.dmPelsWidth), int(record.dmPelsHeight), int(record.dmDisplayFrequency)});
    }
    for (const Mode& configured :
         {Mode{1280, 1024, 60}, Mode{1024, 768, 75}, Mode{1024, 768, 60}, Mode{800, 600, 60}})
        EXPECT_NE(std::find(listed.begin(), listed.end(), configured), listed.end()) << configured;
}

TEST_F(XorgDummy, ARateTheSizeDoesNotOfferGetsTheNearestOfferedRate) {
    ChangeRes changeRes(*settings_);
    changeRes.SetScreenRes(1024, 768, 32, 61);
    EXPECT_EQ(modeInForce(display_), (Mode{1024, 768, 60}));
}

TEST_F(XorgDummy, ASizeTheScreenDoesNotOfferChangesNothing) {
    DEVMODEA record{};
    record.dmPelsWidth = 1000;
    record.dmPelsHeight = 700;
    record.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    EXPECT_EQ(settings_->ChangeDisplaySettingsA(record, 0), DISP_CHANGE_BADMODE);
    EXPECT_EQ(modeInForce(display_), (Mode{1280, 1024, 60}));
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
    EXPECT_EQ(modeInForce(display_), (Mode{1280, 1024, 60}));
}

// A panel of the test's own: a top-level window of type _NET_WM_WINDOW_TYPE_DOCK.
Window makeWindow(Display* display, bool dock, bool mapped) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1280, 32, 0, 0, 0);
    if (dock) {
        const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False),
                        XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&type),
                        1);
    }
    if (mapped)
        XMapWindow(display, window);
    XSync(display, False);
    return window;
}

bool isMapped(Display* display, Window window) {
    XWindowAttributes attributes;
    XSync(display, False);
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

TEST_F(XorgDummy, HideTaskBarUnmapsThePanelsAndShowTaskBarMapsThemAgain) {
    TestConnection test(display_);
    const Window panel = makeWindow(test.display, true, true);
    const Window secondPanel = makeWindow(test.display, true, true);
    const Window other = makeWindow(test.display, false, true);
    const Window idleDock = makeWindow(test.display, true, false); // never shown by anyone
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
    const Window panel = makeWindow(test.display, true, true);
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
    const Window first = makeWindow(test.display, true, true);
    ViewTaskBar taskBar(*windows_);
    const HWND firstHandle = windows_->FindWindowA("Shell_traywnd", "");
    EXPECT_EQ(firstHandle, HWND(first));
    XDestroyWindow(test.display, first);
    const Window again = makeWindow(test.display, true, true);

    taskBar.HideTaskBar();
    EXPECT_FALSE(isMapped(test.display, again));
    taskBar.ShowTaskBar();
    EXPECT_TRUE(isMapped(test.display, again));
}

TEST_F(XorgDummy, WithoutAPanelTheHandleIsNullAndNothingHappens) {
    TestConnection test(display_);
    const Window other = makeWindow(test.display, false, true);
    EXPECT_EQ(windows_->FindWindowA("Shell_traywnd", ""), 0u);
    EXPECT_EQ(windows_->SetWindowPos(0, 0, 0, 0, 0, 0, SWP_HIDEWINDOW), 0);
    ViewTaskBar(*windows_).HideTaskBar();
    EXPECT_TRUE(isMapped(test.display, other));
}

TEST_F(XorgDummy, APanelThatVanishedBeforeItIsHiddenDoesNotEndTheProgram) {
    TestConnection test(display_);
    const Window panel = makeWindow(test.display, true, true);
    const HWND handle = windows_->FindWindowA("Shell_traywnd", "");
    ASSERT_EQ(handle, HWND(panel));
    XDestroyWindow(test.display, panel);
    XSync(test.display, False);
    windows_->SetWindowPos(handle, 0, 0, 0, 0, 0, SWP_HIDEWINDOW);
    EXPECT_EQ(windows_->FindWindowA("Shell_traywnd", ""), 0u);
}

} // namespace
