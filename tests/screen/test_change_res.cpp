/*
 * Runs ChangeRes against a fake of the display calls. GetScreenRes has to turn the screen's twips
 * into a pixel size, return it as text and keep it with depth and frequency in the Saved members;
 * SetScreenRes has to walk the mode list and then ask for one change. A test fills in the fake,
 * lets ChangeRes work on it and then reads the calls it recorded. Each recorded enumeration holds
 * the record as it was received and as it was left, which is how the tests follow one DEVMODEA
 * through a whole run.
 */
#include "ChangeRes.h"
#include "FakeDisplaySettings.h"

#include <gtest/gtest.h>

namespace {

// The screen holds width and height in twips, then the twips per pixel of each axis. The current
// mode is given as 0 by 0 pixels, so the expected size can come only from the twips, while depth
// and frequency come from the mode.
struct ScreenCase {
    const char* name;
    ScreenTwips screen;
    DisplayMode current;
    std::string text;
    int32_t width, height;
    int16_t bpp;
    int32_t frequency;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class GetScreenResCases : public testing::TestWithParam<ScreenCase> {};

TEST_P(GetScreenResCases, RecordsTheModeInForceAndReturnsItsPixelSize) {
    const ScreenCase& c = GetParam();
    FakeDisplaySettings settings;
    settings.screen = c.screen;
    settings.current = c.current;
    ChangeRes changeRes(settings);

    EXPECT_EQ(changeRes.GetScreenRes(), c.text);
    EXPECT_EQ(changeRes.SavedWidth, c.width);
    EXPECT_EQ(changeRes.SavedHeight, c.height);
    EXPECT_EQ(changeRes.SavedBpp, c.bpp);
    EXPECT_EQ(changeRes.SavedFrequency, c.frequency);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, GetScreenResCases,
    testing::Values(
        // 1024x768 whatever the depth and rate: the text the start-up compares stays the same.
        ScreenCase{"At1024x768And16Bits75Hz",
                   {15360, 11520, 15, 15},
                   {0, 0, 16, 75},
                   "1024x768",
                   1024,
                   768,
                   16,
                   75},
        ScreenCase{"At1024x768And32Bits60Hz",
                   {15360, 11520, 15, 15},
                   {0, 0, 32, 60},
                   "1024x768",
                   1024,
                   768,
                   32,
                   60},
        ScreenCase{"At1024x768And8Bits85Hz",
                   {15360, 11520, 15, 15},
                   {0, 0, 8, 85},
                   "1024x768",
                   1024,
                   768,
                   8,
                   85},
        ScreenCase{"At800x600", {12000, 9000, 15, 15}, {0, 0, 32, 60}, "800x600", 800, 600, 32, 60},
        // Twips per pixel round half to even: 7.5 counts as 8, 12.5 as 12.
        ScreenCase{"SevenAndAHalfTwipsPerPixelCountAsEight",
                   {8192, 6144, 7.5f, 7.5f},
                   {0, 0, 32, 60},
                   "1024x768",
                   1024,
                   768,
                   32,
                   60},
        ScreenCase{"TwelveAndAHalfTwipsPerPixelCountAsTwelve",
                   {12288, 9216, 12.5f, 12.5f},
                   {0, 0, 32, 60},
                   "1024x768",
                   1024,
                   768,
                   32,
                   60},
        // One twip short of 1024 pixels: the quotient is truncated.
        ScreenCase{"AQuotientWithARemainderIsTruncated",
                   {15359, 11519, 15, 15},
                   {0, 0, 32, 60},
                   "1023x767",
                   1023,
                   767,
                   32,
                   60},
        // The twips themselves are rounded half to even before the division.
        ScreenCase{"HalfTwipsRoundToEven",
                   {15359.5f, 11520.5f, 15, 15},
                   {0, 0, 32, 60},
                   "1024x768",
                   1024,
                   768,
                   32,
                   60},
        ScreenCase{"EachAxisUsesItsOwnTwipsPerPixel",
                   {15360, 9216, 15, 12},
                   {0, 0, 32, 60},
                   "1024x768",
                   1024,
                   768,
                   32,
                   60},
        // Only the low 16 bits of dmBitsPerPel are the depth.
        ScreenCase{"BitsPerPixelFromTheLow16Bits",
                   {15360, 11520, 15, 15},
                   {0, 0, 0xABCD0010, 75},
                   "1024x768",
                   1024,
                   768,
                   16,
                   75},
        // A twips-per-pixel value that rounds to 0 must not divide by zero.
        ScreenCase{"ZeroTwipsPerPixelGivesZeroPixels",
                   {15360, 11520, 0.4f, 15},
                   {0, 0, 32, 60},
                   "0x768",
                   0,
                   768,
                   32,
                   60}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

TEST(GetScreenRes, AsksForTheModeInForceWithAZeroedRecordAndNullDeviceName) {
    FakeDisplaySettings settings;
    settings.screen = {15360, 11520, 15, 15};
    ChangeRes changeRes(settings);
    changeRes.GetScreenRes();

    ASSERT_EQ(settings.enumCalls.size(), 1u);
    EXPECT_TRUE(settings.enumCalls[0].deviceNameNull);
    EXPECT_EQ(settings.enumCalls[0].modeNum, ENUM_CURRENT_SETTINGS);
    // The fake keeps the record as it came in, so this sees what the caller passed and not what
    // the fake wrote into it.
    EXPECT_TRUE(allZero(settings.enumCalls[0].received));
    // Reading the mode must not touch the screen.
    EXPECT_TRUE(settings.changeCalls.empty());
}

// The members can be read before the first call and then hold zeros, not leftover memory.
TEST(SavedMode, IsZeroUntilGetScreenResRuns) {
    FakeDisplaySettings settings;
    ChangeRes changeRes(settings);
    EXPECT_EQ(changeRes.SavedWidth, 0);
    EXPECT_EQ(changeRes.SavedHeight, 0);
    EXPECT_EQ(changeRes.SavedBpp, 0);
    EXPECT_EQ(changeRes.SavedFrequency, 0);
}

// None of these modes is 1024x768, so the tests that ask for that size also show that the request
// goes out whether or not the list has it.
FakeDisplaySettings threeModes() {
    FakeDisplaySettings settings;
    settings.modes = {{640, 480, 32, 60}, {800, 600, 32, 60}, {1280, 1024, 32, 60}};
    return settings;
}

TEST(SetScreenRes, EnumeratesEveryModeThenAsksForTheModeWithFlagsZero) {
    FakeDisplaySettings settings = threeModes();
    ChangeRes changeRes(settings);
    changeRes.SetScreenRes(1024, 768, 16, 75);

    ASSERT_EQ(settings.enumCalls.size(), 4u); // three modes and the call that returns zero
    for (std::size_t i = 0; i < settings.enumCalls.size(); ++i) {
        // The index starts at 0 and goes up by one, including the call that finds nothing.
        EXPECT_EQ(settings.enumCalls[i].modeNum, int32_t(i));
        EXPECT_TRUE(settings.enumCalls[i].deviceNameNull);
    }
    ASSERT_EQ(settings.changeCalls.size(), 1u);
    const DEVMODEA& record = settings.changeCalls[0].record;
    EXPECT_EQ(settings.changeCalls[0].flags, 0u);
    EXPECT_EQ(record.dmPelsWidth, 1024u);
    EXPECT_EQ(record.dmPelsHeight, 768u);
    EXPECT_EQ(record.dmBitsPerPel, 16u);
    EXPECT_EQ(record.dmDisplayFrequency, 75u);
    // The change is the last entry in the log, so it comes after the whole enumeration.
    EXPECT_EQ(settings.log->lines.back(), "ChangeDisplaySettingsA(1024x768 16 bpp 75 Hz, 0)");
}

TEST(SetScreenRes, CarriesOneRecordFromCallToCallStartingFromZeros) {
    FakeDisplaySettings settings = threeModes();
    // Writes marks into the record on the call past the end of the list. If 7 turns up in the
    // change, the record of that last call was passed on and not replaced by a fresh one.
    settings.pastEndOfList = [](DEVMODEA& record) {
        record.dmDisplayFlags = 7;
        record.dmLogPixels = 96;
    };
    ChangeRes changeRes(settings);
    changeRes.SetScreenRes(1024, 768, 16, 75);

    ASSERT_EQ(settings.enumCalls.size(), 4u);
    EXPECT_TRUE(allZero(settings.enumCalls[0].received));
    // What a call receives must equal what the call before it left. Clearing the record between
    // calls would break this from the second call on.
    for (std::size_t i = 1; i < settings.enumCalls.size(); ++i)
        EXPECT_TRUE(sameRecord(settings.enumCalls[i].received, settings.enumCalls[i - 1].left))
            << "call " << i;
    // What the last, zero-returning call left reaches the change, but for the five members.
    DEVMODEA expected = settings.enumCalls.back().left;
    // Only the members set by SetScreenRes are overwritten in the expected record. Comparing whole
    // records then catches a change to any other member.
    expected.dmPelsWidth = 1024;
    expected.dmPelsHeight = 768;
    expected.dmBitsPerPel = 16;
    expected.dmDisplayFrequency = 75;
    // The sum of the flags for depth (0x40000), width (0x80000), height (0x100000) and frequency
    // (0x400000). It names the four members that the change should take from the record.
    expected.dmFields = 0x5C0000;
    ASSERT_EQ(settings.changeCalls.size(), 1u);
    EXPECT_TRUE(sameRecord(settings.changeCalls[0].record, expected));
    EXPECT_EQ(settings.changeCalls[0].record.dmPositionX, 2); // left by mode 2
    EXPECT_EQ(settings.changeCalls[0].record.dmDisplayFlags, 7u);
    // No test code sets the size here: it too comes from the enumeration and has to survive until
    // the change.
    EXPECT_EQ(settings.changeCalls[0].record.dmSize, sizeof(DEVMODEA));
}

struct FieldsCase {
    const char* name;
    uint32_t fieldsLeftByEnumeration;
};

void PrintTo(const FieldsCase& c, std::ostream* out) {
    *out << c.name;
}

class DmFieldsCases : public testing::TestWithParam<FieldsCase> {};

TEST_P(DmFieldsCases, AreExactlyTheFourMembersSetWhateverTheEnumerationLeft) {
    FakeDisplaySettings settings = threeModes();
    // The fake leaves this value in dmFields. With all bits set, adding the flags with "or" would
    // keep the unwanted ones; with none set, leaving the member alone would give 0. Plain
    // assignment passes all three cases.
    settings.fieldsWritten = GetParam().fieldsLeftByEnumeration;
    ChangeRes changeRes(settings);
    changeRes.SetScreenRes(1024, 768, 16, 75);
    ASSERT_EQ(settings.changeCalls.size(), 1u);
    EXPECT_EQ(settings.changeCalls[0].record.dmFields, 0x5C0000u);
}

INSTANTIATE_TEST_SUITE_P(Fields, DmFieldsCases,
                         testing::Values(FieldsCase{"AllBits", 0xFFFFFFFF}, FieldsCase{"None", 0},
                                         FieldsCase{"OtherFlags", 0x00020001}),
                         [](const testing::TestParamInfo<FieldsCase>& info) {
                             return info.param.name;
                         });

// The depth is a signed 16-bit argument and the record member has 32 unsigned bits, so the
// expected value shows how one is widened to the other.
struct BppCase {
    const char* name;
    int16_t bitsPerPixel;
    uint32_t expected;
};

void PrintTo(const BppCase& c, std::ostream* out) {
    *out << c.name;
}

class BitsPerPelCases : public testing::TestWithParam<BppCase> {};

TEST_P(BitsPerPelCases, FillTheLow16BitsAndClearTheUpper16) {
    FakeDisplaySettings settings = threeModes();
    // Makes a leftover upper half visible: if only the low half were replaced, a depth of 16 would
    // arrive as 0xFFFF0010 instead of 0x10.
    for (DisplayMode& mode : settings.modes)
        mode.bitsPerPixel = 0xFFFF0020; // upper bits left set by the enumeration
    ChangeRes changeRes(settings);
    changeRes.SetScreenRes(1024, 768, GetParam().bitsPerPixel, 75);
    ASSERT_EQ(settings.changeCalls.size(), 1u);
    EXPECT_EQ(settings.changeCalls[0].record.dmBitsPerPel, GetParam().expected);
}

// The case of -1 guards against sign extension: its low 16 bits are 0xFFFF, while a plain widening
// would give 0xFFFFFFFF.
INSTANTIATE_TEST_SUITE_P(Depths, BitsPerPelCases,
                         testing::Values(BppCase{"Sixteen", 16, 0x10},
                                         BppCase{"ThirtyTwo", 32, 0x20},
                                         BppCase{"MinusOne", -1, 0xFFFF}),
                         [](const testing::TestParamInfo<BppCase>& info) {
                             return info.param.name;
                         });

TEST(SetScreenRes, SetsTheFiveMembersWhenTheFirstEnumerationCallReturnsZero) {
    FakeDisplaySettings settings; // no modes at all
    // With an empty list the very first call is the one past the end. The 124 is a mark that
    // differs from what the mode calls write, so it shows that the size is passed on as found.
    settings.pastEndOfList = [](DEVMODEA& record) { record.dmSize = 124; };
    ChangeRes changeRes(settings);
    changeRes.SetScreenRes(800, 600, 32, 60);

    ASSERT_EQ(settings.enumCalls.size(), 1u);
    ASSERT_EQ(settings.changeCalls.size(), 1u);
    const DEVMODEA& record = settings.changeCalls[0].record;
    EXPECT_EQ(record.dmSize, 124u); // as that call left it
    EXPECT_EQ(record.dmPelsWidth, 800u);
    EXPECT_EQ(record.dmPelsHeight, 600u);
    EXPECT_EQ(record.dmBitsPerPel, 32u);
    EXPECT_EQ(record.dmDisplayFrequency, 60u);
    EXPECT_EQ(record.dmFields, 0x5C0000u);
}

// The result is judged as a 16-bit value. 0x10000 is not zero as a whole, but its low half is, so
// the walk ends at the first call although the fake has three modes. The change is still requested
// once.
TEST(SetScreenRes, EndsTheEnumerationOnAResultWhoseLow16BitsAreZero) {
    FakeDisplaySettings settings = threeModes();
    settings.foundResult = 0x10000;
    ChangeRes changeRes(settings);
    changeRes.SetScreenRes(1024, 768, 16, 75);
    EXPECT_EQ(settings.enumCalls.size(), 1u);
    EXPECT_EQ(settings.changeCalls.size(), 1u);
}

TEST(SetScreenRes, IgnoresARefusedChange) {
    FakeDisplaySettings settings = threeModes();
    // The fake refuses both requests. The second call must behave like the first, so a refusal
    // neither throws nor leaves a state that blocks later changes.
    settings.changeResult = DISP_CHANGE_BADMODE;
    ChangeRes changeRes(settings);
    changeRes.SetScreenRes(1024, 768, 16, 75);
    changeRes.SetScreenRes(1024, 768, 16, 75);
    EXPECT_EQ(settings.changeCalls.size(), 2u);
    // Two runs of three modes plus the closing call make 8; no list is kept from the first run.
    EXPECT_EQ(settings.enumCalls.size(), 8u); // the enumeration runs in full every time
}

TEST(SetScreenRes, StopsAtTheLargest16BitModeIndexWhenTheListNeverEnds) {
    FakeDisplaySettings settings;
    // More modes than a signed 16-bit index can name, so the end of the list is never reached and
    // only the limit can stop the walk.
    settings.modes.assign(40000, DisplayMode{640, 480, 32, 60});
    ChangeRes changeRes(settings);
    changeRes.SetScreenRes(1024, 768, 16, 75);
    // Indices 0 to 32767 make 32768 calls. Index 32768 would no longer fit in 16 bits, so the loop
    // has to stop before counting on. The change follows as it does after a normal end.
    ASSERT_EQ(settings.enumCalls.size(), 32768u);
    EXPECT_EQ(settings.enumCalls.back().modeNum, 32767);
    EXPECT_EQ(settings.changeCalls.size(), 1u);
}

} // namespace
