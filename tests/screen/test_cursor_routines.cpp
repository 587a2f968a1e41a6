/*
 * Runs HideCursor and RestoreCursor, which repeat ShowCursor until the count it returns is below 0
 * or at least 0. The fake display counts from a given start or answers from a script, and it
 * records the argument of each call. The routine is part of the test data as a member pointer, so
 * one test body serves both directions.
 */
#include "CursorRoutines.h"
#include "FakeCursorDisplay.h"

#include <gtest/gtest.h>

namespace {

// The calls are the expected ShowCursor arguments in order, so both their number and their
// direction are checked.
struct CursorCase {
    const char* name;
    void (CursorRoutines::*routine)();
    int32_t startCount;
    std::vector<bool> calls;
    int32_t endCount;
};

void PrintTo(const CursorCase& c, std::ostream* out) {
    *out << c.name;
}

class CursorCases : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorCases, CallShowCursorUntilTheCountIsOnTheWantedSide) {
    const CursorCase& c = GetParam();
    FakeCursorDisplay display(c.startCount);
    CursorRoutines cursor(display);
    (cursor.*c.routine)();
    EXPECT_EQ(display.calls, c.calls);
    EXPECT_EQ(display.count, c.endCount);
}

// The call comes before the test of the count. Hiding from 2 passes 1 and 0 and ends at -1, three
// calls; hiding at -1 still calls once and ends at -2.
INSTANTIATE_TEST_SUITE_P(
    Counts, CursorCases,
    testing::Values(
        // A count of -1 ends HideCursor; 0 or more makes it call again.
        CursorCase{"HideFromShownTakesOneCall", &CursorRoutines::HideCursor, 0, {false}, -1},
        CursorCase{"HideFromTwoTakesThreeCalls",
                   &CursorRoutines::HideCursor,
                   2,
                   {false, false, false},
                   -1},
        CursorCase{"HideWhenHiddenStillCallsOnce", &CursorRoutines::HideCursor, -1, {false}, -2},
        // A count of 0 ends RestoreCursor; -1 makes it call again.
        CursorCase{
            "RestoreFromMinusOneTakesOneCall", &CursorRoutines::RestoreCursor, -1, {true}, 0},
        CursorCase{"RestoreFromMinusThreeTakesThreeCalls",
                   &CursorRoutines::RestoreCursor,
                   -3,
                   {true, true, true},
                   0},
        CursorCase{"RestoreWhenShownStillCallsOnce", &CursorRoutines::RestoreCursor, 0, {true}, 1}),
    [](const testing::TestParamInfo<CursorCase>& info) { return info.param.name; });

struct RangeCase {
    const char* name;
    void (CursorRoutines::*routine)();
    std::deque<int32_t> returned;
    std::size_t calls;
};

void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.name;
}

class CountsBeyond16Bits : public testing::TestWithParam<RangeCase> {};

// A count beyond 16 bits keeps its sign rather than wrapping round.
TEST_P(CountsBeyond16Bits, KeepTheirSign) {
    FakeCursorDisplay display;
    // The scripted answers replace the counting, so a test can reach large counts without
    // thousands of calls.
    display.scripted = GetParam().returned;
    CursorRoutines cursor(display);
    (cursor.*GetParam().routine)();
    EXPECT_EQ(display.calls.size(), GetParam().calls);
}

// Cut to 16 bits, 32768 would read as -32768 and end HideCursor after one call, and -32769 would
// read as 32767 and end RestoreCursor just as early. Three calls show that the full value was
// used.
INSTANTIATE_TEST_SUITE_P(
    Counts, CountsBeyond16Bits,
    testing::Values(
        RangeCase{"HideGoesOnAt32768", &CursorRoutines::HideCursor, {32768, 70000, -1}, 3},
        RangeCase{
            "RestoreGoesOnAtMinus32769", &CursorRoutines::RestoreCursor, {-32769, -70000, 0}, 3}),
    [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

} // namespace
