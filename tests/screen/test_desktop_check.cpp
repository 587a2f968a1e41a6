/*
 * Checks how the program decides from its environment whether it has a desktop to open on. The
 * environment is three strings: the platforms asked for, the X display and the Wayland display.
 * MissingDesktop answers with a message or with nothing, and x11Display names the X display to use
 * or gives an empty string. The tables cover the decision with made-up values, and the last test
 * confirms it against a running X server.
 */
#include "DesktopCheck.h"
#include "XServer.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    DesktopEnvironment environment;
    const char* told; // nullptr: the game may start
};

void PrintTo(const Case& value, std::ostream* out) {
    *out << value.name;
}

class DesktopCheck : public testing::TestWithParam<Case> {};

TEST_P(DesktopCheck, TellsWhenNoDesktopCanBeReached) {
    const auto missing = MissingDesktop(GetParam().environment);
    // Without an expected text there must be no message, and the checks below need one to look
    // into. The streamed *missing is read only when the expectation fails, which is when it holds
    // a value.
    if (!GetParam().told) {
        EXPECT_FALSE(missing) << *missing;
        return;
    }
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find(GetParam().told), std::string::npos) << *missing;
    // The message has to fit on one line.
    EXPECT_EQ(missing->find('\n'), std::string::npos) << *missing;
}

const char* const Needs = "needs a graphical desktop";
// The closing quote is left out, so the search succeeds whatever follows the number. The cases
// rely on no server answering on display 901.
const char* const CannotReach = "cannot reach the X display \":901";

// A semicolon separates platforms and a colon starts the arguments of one. So "wayland;xcb"
// without a Wayland display goes on to try X11, while "offscreen:xcb" asks for offscreen alone.
// Asking for one platform rules out the other even when its display is there.
INSTANTIATE_TEST_SUITE_P(
    Environments, DesktopCheck,
    testing::Values(Case{"NothingSet", {"", "", ""}, Needs},
                    Case{"WaylandSession", {"", "", "wayland-0"}, nullptr},
                    Case{"WaylandAskedFor", {"wayland", "", "wayland-0"}, nullptr},
                    Case{"WaylandAskedForWithoutOne", {"wayland-egl", ":901", ""}, Needs},
                    Case{"X11AskedForOnAWaylandSession", {"xcb", "", "wayland-0"}, Needs},
                    Case{"UnreachableX11", {"", ":901", ""}, CannotReach},
                    Case{"UnreachableX11InAList", {"wayland;xcb", ":901", ""}, CannotReach},
                    Case{"OffscreenNeedsNoDesktop", {"offscreen", "", ""}, nullptr},
                    Case{"PluginArgumentsAreNotPlatforms", {"offscreen:xcb", "", ""}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct DisplayCase {
    const char* name;
    DesktopEnvironment environment;
    const char* x11Display;
};

void PrintTo(const DisplayCase& value, std::ostream* out) {
    *out << value.name;
}

class X11Display : public testing::TestWithParam<DisplayCase> {};

TEST_P(X11Display, IsDisplayWhereX11MayRunAndNoWaylandDisplayIsAtHand) {
    EXPECT_EQ(GetParam().environment.x11Display(), GetParam().x11Display);
}

// With no platform asked for, a Wayland display wins and the answer is empty although ":5" is set.
// Asking for xcb turns that round. In a list, xcb gets its turn when Wayland has no display.
INSTANTIATE_TEST_SUITE_P(
    Environments, X11Display,
    testing::Values(DisplayCase{"X11Session", {"", ":5", ""}, ":5"},
                    DisplayCase{"X11AskedFor", {"xcb", ":5", "wayland-0"}, ":5"},
                    DisplayCase{"X11AfterWaylandWithoutOne", {"wayland;xcb", ":5", ""}, ":5"},
                    DisplayCase{"WaylandSession", {"", ":5", "wayland-0"}, ""},
                    DisplayCase{"WaylandAskedFor", {"wayland", ":5", ""}, ""},
                    DisplayCase{"Offscreen", {"offscreen", ":5", ""}, ""},
                    DisplayCase{"NoDisplay", {"", "", ""}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopCheckOnARealServer, AnXServerThatAnswersIsADesktop) {
    XServer server = XServer::xvfb();
    // Stops here if the server did not start, since both checks below would then fail for the
    // wrong reason. The server object has to live until they are done.
    ASSERT_TRUE(server.running()) << server.failure();
    EXPECT_FALSE(MissingDesktop({"", server.display(), ""}));
    EXPECT_FALSE(MissingDesktop({"xcb", server.display(), ""}));
}

} // namespace
