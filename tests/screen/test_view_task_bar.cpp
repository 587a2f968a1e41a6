/*
 * Checks that ViewTaskBar turns each hide or show into one window lookup followed by one
 * positioning call on the handle just found. The fake hands out prepared handles and records the
 * arguments, which lets the tests tell an empty window name from a null one and see that no handle
 * is kept between calls.
 */
#include "FakeTaskBarWindows.h"
#include "ViewTaskBar.h"

#include <gtest/gtest.h>

namespace {

struct TaskBarCase {
    const char* name;
    // A pointer to the member function under test, so that hiding and showing share one test body.
    void (ViewTaskBar::*routine)();
    HWND handle;
    uint32_t flag;
};

void PrintTo(const TaskBarCase& c, std::ostream* out) {
    *out << c.name;
}

class TaskBarCases : public testing::TestWithParam<TaskBarCase> {};

TEST_P(TaskBarCases, FindsTheTrayByClassThenPositionsItWithOneFlag) {
    const TaskBarCase& c = GetParam();
    FakeTaskBarWindows windows;
    windows.handles = {c.handle};
    ViewTaskBar taskBar(windows);
    (taskBar.*c.routine)();

    ASSERT_EQ(windows.findCalls.size(), 1u);
    EXPECT_FALSE(windows.findCalls[0].classNameNull);
    EXPECT_EQ(windows.findCalls[0].className, "Shell_traywnd");
    EXPECT_FALSE(windows.findCalls[0].windowNameNull); // an empty text, not a null pointer
    EXPECT_EQ(windows.findCalls[0].windowName, "");
    ASSERT_EQ(windows.posCalls.size(), 1u);
    // All position and size arguments are zero; only the handle and the flag differ between cases,
    // 0x80 for hiding and 0x40 for showing.
    EXPECT_EQ(windows.posCalls[0], (FakeTaskBarWindows::PosCall{c.handle, 0, 0, 0, 0, 0, c.flag}));
}

INSTANTIATE_TEST_SUITE_P(
    Routines, TaskBarCases,
    testing::Values(TaskBarCase{"HideTaskBar", &ViewTaskBar::HideTaskBar, 0x1234, 0x80},
                    TaskBarCase{"ShowTaskBar", &ViewTaskBar::ShowTaskBar, 0x1234, 0x40},
                    // No tray window: the null handle is still passed on.
                    TaskBarCase{"HideTaskBarWithoutTray", &ViewTaskBar::HideTaskBar, 0, 0x80},
                    TaskBarCase{"ShowTaskBarWithoutTray", &ViewTaskBar::ShowTaskBar, 0, 0x40}),
    [](const testing::TestParamInfo<TaskBarCase>& info) { return info.param.name; });

TEST(ViewTaskBar, LooksTheTrayUpAfreshAtEveryCall) {
    FakeTaskBarWindows windows;
    // Handed out in order, one for each lookup. A handle remembered from the first call would show
    // up as 0x1111 in a later SetWindowPos line.
    windows.handles = {0x1111, 0x2222, 0, 0x3333}; // recreated, gone, back again
    ViewTaskBar taskBar(windows);
    taskBar.HideTaskBar();
    taskBar.ShowTaskBar();
    taskBar.HideTaskBar();
    taskBar.ShowTaskBar();

    // The third pair shows that a failed lookup neither skips the positioning call nor falls back
    // on the earlier 0x2222.
    EXPECT_EQ(windows.log->lines, (std::vector<std::string>{
                                      "FindWindowA(\"Shell_traywnd\", \"\") -> 0x1111",
                                      "SetWindowPos(0x1111, 0x0, 0, 0, 0, 0, 0x80)",
                                      "FindWindowA(\"Shell_traywnd\", \"\") -> 0x2222",
                                      "SetWindowPos(0x2222, 0x0, 0, 0, 0, 0, 0x40)",
                                      "FindWindowA(\"Shell_traywnd\", \"\") -> 0x0",
                                      "SetWindowPos(0x0, 0x0, 0, 0, 0, 0, 0x80)",
                                      "FindWindowA(\"Shell_traywnd\", \"\") -> 0x3333",
                                      "SetWindowPos(0x3333, 0x0, 0, 0, 0, 0, 0x40)",
                                  }));
}

} // namespace
