/*
 * Checks that GetWindowLongA reports the scroll bar bits a RichTextBox needs for its text and
 * size, even when the box is hidden or has never been shown. The tests size a box, fill it, format
 * it through giveBaseFormat and read the bits with styleOf. styleShownBy then shows the same box
 * and builds the same bits from the real Qt scroll bars, so the hidden answer can be held against
 * the visible one. The order matters: the expected bits hold only once size, text and format are
 * all set.
 */
#include "BoxFixture.h"
#include "RichTextBox.h"

#include <QScrollBar>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString kLongQuestion =
    "In which year did the first person walk on the moon, and what were the words spoken "
    "as the foot touched the dusty ground of the Sea of Tranquility, watched by millions "
    "of people on their television sets all around the world that summer night?";
const QString kUnbreakableWord = "Pneumonoultramicroscopicsilicovolcanoconiosis";

int32_t styleOf(RichTextBox& box) {
    return GetWindowLongA(box.hwnd(), GWL_STYLE);
}

// Packs the visibility of the two Qt bars into the bits styleOf returns, so both can be compared
// with one expected value. The box is left shown, and a caller that needs it hidden again must
// hide it.
int32_t styleShownBy(RichTextBox& box) {
    box.show();
    return (box.verticalScrollBar()->isVisible() ? WS_VSCROLL : 0) |
           (box.horizontalScrollBar()->isVisible() ? WS_HSCROLL : 0);
}

// One shrink step as the game takes it: every character to 0.75 of its floored size.
void shrinkEveryCharacter(RichTextBox& box) {
    const int n = box.Text().size();
    for (int k = 0; k < n; ++k) {
        box.setSelStart(k);
        box.setSelLength(1);
        // The size is floored before it is scaled, so 48 goes to 36, 27 and 20.25, and the next
        // step gives 15 (0.75 * 20), not 15.1875.
        box.setSelFontSize(0.75 * std::floor(box.SelFontSize()));
        box.setSelCharOffset(0.75 * std::floor(box.SelCharOffset()));
        box.setSelLength(0);
    }
}

struct OverflowCase {
    const char* name;
    QSize size;
    QString text;
    double points;
    int32_t style;
};

class HiddenBoxStyle : public testing::TestWithParam<OverflowCase> {};

// The box is sized and filled without ever being shown, as the game's boxes are at start.
TEST_P(HiddenBoxStyle, FollowsOverflowAndMatchesTheShownBox) {
    const OverflowCase& c = GetParam();
    RichTextBox box;
    box.resize(c.size);
    box.setText(c.text);
    giveBaseFormat(box, c.points);
    EXPECT_EQ(styleOf(box), c.style);
    EXPECT_EQ(styleShownBy(box), c.style);
    // Hiding the box hides its bars as well, so the bits must come from the overflow and not from
    // what is visible at the moment.
    box.hide();
    EXPECT_EQ(styleOf(box), c.style);
}

// The long question appears at 48 and at 20.25 points in the same box, so only the font size
// decides its vertical bit. A single long word cannot wrap at a space, which is why it asks for
// the horizontal bar and one line of it does not ask for the vertical one.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenBoxStyle,
    testing::Values(
        OverflowCase{"ShortQuestionFits", kQuestionBoxSize, "What is 2 + 2?", 48, 0},
        OverflowCase{"LongQuestionNeedsVertical", kQuestionBoxSize, kLongQuestion, 48, WS_VSCROLL},
        OverflowCase{"LongQuestionFitsSmaller", kQuestionBoxSize, kLongQuestion, 20.25, 0},
        OverflowCase{"LongWordNeedsHorizontal", kAnswerBoxSize, kUnbreakableWord, 36, WS_HSCROLL},
        OverflowCase{"ManyLongWordsNeedBoth", kAnswerBoxSize,
                     kUnbreakableWord + " " + kUnbreakableWord + " " + kUnbreakableWord, 36,
                     WS_VSCROLL | WS_HSCROLL},
        OverflowCase{"EmptyBoxFits", kAnswerBoxSize, "", 36, 0}),
    [](const testing::TestParamInfo<OverflowCase>& info) { return info.param.name; });

TEST(RichTextBoxScrollBars, BothBitsClearWhenTheTextShrinksToFit) {
    RichTextBox box;
    box.resize(kAnswerBoxSize);
    box.setText(kUnbreakableWord + " " + kUnbreakableWord + " " + kUnbreakableWord);
    giveBaseFormat(box, 36);
    ASSERT_EQ(styleOf(box), WS_VSCROLL | WS_HSCROLL);
    int steps = 0;
    // The step limit ends the loop if the bits never clear; the check after it then fails instead
    // of the test hanging.
    while (styleOf(box) != 0 && steps < 13) {
        shrinkEveryCharacter(box);
        ++steps;
    }
    EXPECT_EQ(styleOf(box), 0);
    // At least two steps must be needed, which shows that the bits survive a shrink that is not
    // yet enough.
    EXPECT_GT(steps, 1);
    EXPECT_EQ(styleShownBy(box), 0);
}

TEST(RichTextBoxScrollBars, BitsFollowEachEditWhileHidden) {
    RichTextBox box;
    box.resize(kQuestionBoxSize);
    box.show();
    box.hide();
    box.setText("Short");
    giveBaseFormat(box, 48);
    EXPECT_EQ(styleOf(box), 0);
    box.setText(kLongQuestion);
    giveBaseFormat(box, 48);
    EXPECT_EQ(styleOf(box), WS_VSCROLL);
    box.setSelStart(10);
    // The length runs far past the end and is clipped there, so the deletion leaves the first ten
    // characters, "In which y".
    box.setSelLength(10000);
    box.setSelText("");
    EXPECT_EQ(styleOf(box), 0);
}

TEST(RichTextBoxScrollBars, ABoxResizedWhileHiddenAnswersForItsNewSize) {
    RichTextBox box;
    box.resize(kQuestionBoxSize);
    box.show();
    box.hide();
    box.setText("Which planet is the largest?");
    giveBaseFormat(box, 48);
    EXPECT_EQ(styleOf(box), 0);
    // Only the size changes here. The text is not set again and the box is not shown, so the new
    // bit must come from the resize alone.
    box.resize(kAnswerBoxSize);
    EXPECT_EQ(styleOf(box), WS_VSCROLL);
}

TEST(RichTextBoxScrollBars, ANewTextShowsFromItsStart) {
    RichTextBox box;
    box.resize(kAnswerBoxSize);
    // The second text goes into a box that has already shown the first, so a scroll position left
    // over from it would be noticed.
    for (const QString& text : {kUnbreakableWord + " " + kLongQuestion, kLongQuestion}) {
        box.hide();
        box.setTextRTF(text);
        giveBaseFormat(box, 36);
        box.show();
        // Without overflow both bars would stand at 0 anyway, and the two checks below would prove
        // nothing.
        ASSERT_NE(styleOf(box), 0);
        EXPECT_EQ(box.verticalScrollBar()->value(), 0);
        EXPECT_EQ(box.horizontalScrollBar()->value(), 0);
    }
}

TEST(RichTextBoxScrollBars, OtherStyleIndexesAndHandlesAnswerZero) {
    RichTextBox box;
    box.resize(kAnswerBoxSize);
    box.setText(kUnbreakableWord);
    giveBaseFormat(box, 36);
    // This box overflows sideways, so its GWL_STYLE is not zero; the 0 here comes from the index.
    // The handles below, an empty one and one to a plain QWidget, belong to no RichTextBox.
    EXPECT_EQ(GetWindowLongA(box.hwnd(), -20), 0);
    EXPECT_EQ(GetWindowLongA(WindowHandle{}, GWL_STYLE), 0);
    QWidget plain;
    EXPECT_EQ(GetWindowLongA(WindowHandle{&plain}, GWL_STYLE), 0);
}

} // namespace
