// The display mode and task bar backends on a real X server with several modes: Xorg with
// the dummy video driver, started by the test.
#include "ChangeRes.h"
#include "DisplayClaim.h"
#include "FakeTakeoverJournal.h"
#include "TestDesktop.h"
#include "ViewTaskBar.h"
#include "X11TaskBarWindows.h"
#include "XRandrDisplaySettings.h"
#include "XorgDummyTest.h"

#include <gtest/gtest.h>

// Last: Xlib's macros clash with the headers above.
#include "XTestWindows.h"

#include <X11/extensions/Xrandr.h>

namespace {

// Opens both backends on the test server's display with one journal between them. If the server is
// not up, SetUp returns early and both pointers stay null.
class XorgDummy : public XorgDummyTest {
protected:
    void SetUp() override {
        XorgDummyTest::SetUp();
        if (!ServerUp())
            return;
        settings_ = XRandrDisplaySettings::open(display_, &journal_);
        windows_ = X11TaskBarWindows::open(display_, &journal_);
        ASSERT_TRUE(settings_ && windows_);
    }

    // Declared before the backends, which are given its address, so that it outlives them.
    FakeTakeoverJournal journal_;
    std::unique_ptr<XRandrDisplaySettings> settings_;
    std::unique_ptr<X11TaskBarWindows> windows_;
};

// How far right and down the monitors that are on reach.
std::pair<int, int> monitorsReach(const DesktopLayout& layout) {
    // With a 1280x1024 monitor at 0,0 and an 800x600 one at 1280,0, right becomes 1280 + 800 =
    // 2080 and bottom stays 1024. Outputs without a mode are skipped.
    int right = 0;
    int bottom = 0;
    for (const OutputState& output : layout.outputs)
        if (output.mode) {
            right = std::max(right, output.x + output.width);
            bottom = std::max(bottom, output.y + output.height);
        }
    return {right, bottom};
}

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
    // A second reader over the same backend: it would report the old size if the backend kept its
    // first answer.
    ChangeRes afterSwitch(*settings_);
    EXPECT_EQ(afterSwitch.GetScreenRes(), "1024x768"); // seen at once, not stale
    EXPECT_EQ(afterSwitch.SavedFrequency, 75);

    // Goes back using only the values that GetScreenRes recorded in this object, just as the guard
    // does at the end.
    changeRes.SetScreenRes(changeRes.SavedWidth, changeRes.SavedHeight, changeRes.SavedBpp,
                           changeRes.SavedFrequency);
    EXPECT_EQ(modeInForce(display_), (ScreenMode{1280, 1024, 60}));
    EXPECT_EQ(afterSwitch.GetScreenRes(), "1280x1024");
}

TEST_F(XorgDummy, ListsEverySizeAtEachOfItsRates) {
    std::vector<ScreenMode> listed;
    DEVMODEA record{};
    // The index runs from 0 until the call returns zero, which marks the end of the list.
    for (int32_t index = 0; settings_->EnumDisplaySettingsA(nullptr, index, record); ++index) {
        EXPECT_EQ(record.dmBitsPerPel, 32u);
        // The sum of the width, height, bits per pixel and frequency flags: 0x80000 + 0x100000 +
        // 0x40000 + 0x400000. Each record must declare all four fields valid.
        EXPECT_EQ(record.dmFields, 0x5C0000u);
        listed.push_back(
            {int(record.dmPelsWidth), int(record.dmPelsHeight), int(record.dmDisplayFrequency)});
    }
    // These modes must be among those listed; further ones are allowed.
    for (const ScreenMode& configured : {ScreenMode{1280, 1024, 60}, ScreenMode{1024, 768, 75},
                                         ScreenMode{1024, 768, 60}, ScreenMode{800, 600, 60}})
        EXPECT_NE(std::find(listed.begin(), listed.end(), configured), listed.end()) << configured;
}

// 1024x768 is offered at 75 and 60 Hz. From 61 the distances are 14 and 1, so 60 is chosen.
TEST_F(XorgDummy, ARateTheSizeDoesNotOfferGetsTheNearestOfferedRate) {
    ChangeRes changeRes(*settings_);
    changeRes.SetScreenRes(1024, 768, 32, 61);
    EXPECT_EQ(modeInForce(display_), (ScreenMode{1024, 768, 60}));
}

// Calls the backend directly to see its result code. A missing size is refused outright, unlike a
// missing rate, which is replaced by the nearest one.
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
    // Asks for the size already in use, so that the rate of 61 is the only thing wrong with the
    // request.
    const SizeID size = XRRConfigCurrentConfiguration(config, &rotation);
    XRRSetScreenConfigAndRate(connection.display(), config, connection.root(), size, rotation, 61,
                              CurrentTime);
    // X errors arrive asynchronously. Waiting for the server here makes the error come in during
    // this test, and reaching the next line is half of what is tested.
    XSync(connection.display(), False);
    XRRFreeScreenConfigInfo(config);
    EXPECT_EQ(modeInForce(display_), (ScreenMode{1280, 1024, 60}));
}

TEST_F(XorgDummy, HideTaskBarUnmapsThePanelsAndShowTaskBarMapsThemAgain) {
    TestConnection test(display_);
    const Window panel = makeTestWindow(test.display, true, true);
    const Window secondPanel = makeTestWindow(test.display, true, true);
    const Window other = makeTestWindow(test.display, false, true);
    // A panel that was not on screen before hiding. Showing must bring back only what hiding took
    // away, so it has to stay unmapped.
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

// The object that hid the panel is gone by the time another one shows it, so what was hidden has
// to be learned from somewhere other than that object's memory.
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
    // Makes the backend look up the first panel before it is destroyed, so that a remembered
    // window would be noticed below.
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
    // A null handle is a harmless request that returns 0, which is what ViewTaskBar relies on when
    // it passes on a failed lookup.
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
    // The backend uses another connection, so the server must have destroyed the window before the
    // stale handle is used; otherwise the order of the two requests would be left to chance.
    XSync(test.display, False);
    // Naming a destroyed window draws a BadWindow error, which Xlib's default handler would make
    // fatal.
    windows_->SetWindowPos(handle, 0, 0, 0, 0, 0, SWP_HIDEWINDOW);
    // The backend still answers after the error and no longer finds the panel.
    EXPECT_EQ(windows_->FindWindowA("Shell_traywnd", ""), 0u);
}

struct DesktopCase {
    const char* name;
    // Each inner list holds the arguments of one xrandr run. The runs are made in order, as a mode
    // has to be added to an output before it can be selected.
    std::vector<std::vector<std::string>> xrandrCalls; // arranging the desktop first
};

void PrintTo(const DesktopCase& c, std::ostream* out) {
    *out << c.name;
}

class Desktops : public XorgDummy, public testing::WithParamInterface<DesktopCase> {};

TEST_P(Desktops, TheSwitchChangesOnlyThePrimaryAndTheRecordedModeComesBackExactly) {
    for (const auto& call : GetParam().xrandrCalls)
        ASSERT_TRUE(TestDesktop::Xrandr(display_, call))
            << "xrandr " << testing::PrintToString(call);
    // Taken after the arranging, so it is this case's own desktop that must come back and not the
    // server's start layout.
    const DesktopLayout before = desktopLayout(display_);
    const OutputState primaryBefore = before.primaryOutput();
    ChangeRes changeRes(*settings_);
    EXPECT_EQ(changeRes.GetScreenRes(),
              std::to_string(primaryBefore.width) + "x" + std::to_string(primaryBefore.height));

    changeRes.SetScreenRes(1024, 768, 16, 75);
    const DesktopLayout during = desktopLayout(display_);
    EXPECT_EQ(modeInForce(display_), (ScreenMode{1024, 768, 75}));
    const OutputState& primary = during.primaryOutput();
    EXPECT_EQ(primary.name, primaryBefore.name);
    EXPECT_EQ(std::pair(primary.x, primary.y), std::pair(primaryBefore.x, primaryBefore.y))
        << "the primary keeps its place";
    // Outputs are matched by name and compared whole, so a monitor that was moved, resized or
    // switched off would fail here.
    for (const OutputState& other : before.outputs) {
        if (other.name != before.primary) {
            EXPECT_EQ(*during.output(other.name), other) << "another monitor changed";
        }
    }
    // With the second monitor on the right, the primary shrinks to 1024x768 while the other stays
    // at x 1280, so the screen must be 1280 + 800 = 2080 wide and 768 high. With it on the left,
    // the primary starts at x 800 and the width is 800 + 1024 = 1824.
    EXPECT_EQ(std::pair(during.width, during.height), monitorsReach(during))
        << "the screen just holds the monitors: " << during;
    EXPECT_EQ(ChangeRes(*settings_).GetScreenRes(), "1024x768");

    changeRes.SetScreenRes(changeRes.SavedWidth, changeRes.SavedHeight, changeRes.SavedBpp,
                           changeRes.SavedFrequency);
    // Compares the whole layout, which is stricter than size and rate: the exact mode, the
    // positions and the screen size must all match.
    EXPECT_EQ(desktopLayout(display_), before);
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, Desktops,
    testing::Values(
        DesktopCase{"OneMonitor", {}},
        DesktopCase{"SecondMonitorRightOfThePrimary",
                    {{"--addmode", "DUMMY1", "800x600"},
                     {"--output", "DUMMY1", "--mode", "800x600", "--right-of", "DUMMY0"}}},
        DesktopCase{"SecondMonitorLeftOfThePrimary",
                    {{"--addmode", "DUMMY1", "800x600"},
                     {"--output", "DUMMY1", "--mode", "800x600", "--left-of", "DUMMY0"}}},
        DesktopCase{"SecondMonitorBelowThePrimary",
                    {{"--addmode", "DUMMY1", "800x600"},
                     {"--output", "DUMMY1", "--mode", "800x600", "--below", "DUMMY0"}}},
        // The screen is larger than its one monitor: the restore gives that size back too.
        DesktopCase{"ScreenLargerThanItsMonitor", {{"--fb", "1400x1100"}}},
        // "1280x1024" at 60 Hz is another mode than the preferred "1280x1024_60" of the same
        // size and rate: the very mode comes back, not the first one of its size and rate.
        DesktopCase{"PrimaryOnALaterModeOfTheSameSizeAndRate",
                    {{"--output", "DUMMY0", "--mode", "1280x1024", "--rate", "60"}}}),
    [](const testing::TestParamInfo<DesktopCase>& info) { return std::string(info.param.name); });

TEST_F(XorgDummy, TheJournalHearsOfAModeChangeBeforeItIsMade) {
    ASSERT_TRUE(TestDesktop::AddSecondMonitor(display_, "--right-of"));
    const DesktopLayout before = desktopLayout(display_);
    std::vector<DesktopLayout> seenWhenTold;
    // Looks at the real desktop at the moment the journal is told, which shows whether the entry
    // comes before or after the change.
    journal_.whenTold = [&] { seenWhenTold.push_back(desktopLayout(display_)); };
    ChangeRes changeRes(*settings_);
    changeRes.GetScreenRes();
    changeRes.SetScreenRes(1024, 768, 16, 75);
    const DesktopLayout during = desktopLayout(display_);
    changeRes.SetScreenRes(changeRes.SavedWidth, changeRes.SavedHeight, changeRes.SavedBpp,
                           changeRes.SavedFrequency);

    ASSERT_EQ(journal_.modes.size(), 2u);
    // The first entry came while the desktop was untouched and the second while it was still
    // switched. A program killed between entry and change has therefore already left word of it.
    EXPECT_EQ(seenWhenTold, (std::vector<DesktopLayout>{before, during}));
    // Both entries name the primary as it was at start; each names what the change makes.
    for (const auto& entry : journal_.modes) {
        EXPECT_EQ(entry.before.crtc.mode, before.primaryOutput().mode);
        EXPECT_EQ(entry.before.screen.width, before.width);
        EXPECT_EQ(entry.before.screen.height, before.height);
    }
    EXPECT_EQ(journal_.modes[0].after.crtc.mode, during.primaryOutput().mode);
    EXPECT_EQ(journal_.modes[0].after.screen.width, during.width);
    // The restore aims at the start state itself, so its entry has the same state on both sides.
    EXPECT_EQ(journal_.modes[1].after, journal_.modes[1].before);
}

TEST_F(XorgDummy, ARequestForTheModeInForceChangesNothingAndTellsNobody) {
    ChangeRes changeRes(*settings_);
    // Fills in the saved values that are used as the request below.
    changeRes.GetScreenRes();
    const DesktopLayout before = desktopLayout(display_);
    changeRes.SetScreenRes(changeRes.SavedWidth, changeRes.SavedHeight, changeRes.SavedBpp,
                           changeRes.SavedFrequency);
    EXPECT_EQ(desktopLayout(display_), before);
    // An entry here would announce a change that never takes place.
    EXPECT_TRUE(journal_.modes.empty());
}

TEST_F(XorgDummy, TheJournalHearsOfThePanelsBeforeTheyAreHidden) {
    TestConnection test(display_);
    const Window panel = makeTestWindow(test.display, true, true);
    const Window idleDock = makeTestWindow(test.display, true, false);
    std::vector<bool> mappedWhenTold;
    // Notes whether the panel is still on screen each time the journal is told.
    journal_.whenTold = [&] { mappedWhenTold.push_back(isMapped(test.display, panel)); };
    ViewTaskBar taskBar(*windows_);
    taskBar.HideTaskBar();
    ASSERT_EQ(journal_.panels, (std::vector<std::vector<XWindow>>{{panel}}))
        << "only the panel that was on screen";
    // Exactly one element: the journal was told once, while the panel was still mapped.
    EXPECT_EQ(mappedWhenTold, std::vector<bool>{true});
    EXPECT_FALSE(isMapped(test.display, panel));
    EXPECT_FALSE(isMapped(test.display, idleDock));
}

TEST_F(XorgDummy, OneClaimPerDisplayUntilItsHolderLetsGo) {
    // Held by pointer so that the holder can be destroyed in the middle of the test.
    auto first = std::make_unique<OwnDisplayClaim>(display_);
    OwnDisplayClaim second(display_);
    EXPECT_TRUE(first->claim.Take());
    // Both holders live in this one process, so the claim belongs to the object that took it and
    // not to the process.
    EXPECT_FALSE(second.claim.Take());
    EXPECT_TRUE(first->claim.Take()) << "taking again what is held here";
    // Destroying the holder gives up the claim, with no call to Release.
    first.reset();
    EXPECT_TRUE(second.claim.Take());
    second.claim.Release();
    // The second holder still exists here, so it is Release alone that made the display free for a
    // new one.
    EXPECT_TRUE(OwnDisplayClaim(display_).claim.Take());
}

} // namespace
