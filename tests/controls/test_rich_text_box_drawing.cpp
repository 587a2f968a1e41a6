#include "BoxFixture.h"
#include "RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The column where the character at `position` starts.
int columnBefore(RichTextBox& box, int position) {
    QTextCursor before(box.document());
    before.setPosition(position);
    return box.cursorRect(before).x();
}

QImage pictureOf(RichTextBox& box) {
    box.show();
    box.Refresh();
    return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct ColourCase {
    uint32_t bgr;
    QRgb rgb;
};

class BackColour : public testing::TestWithParam<ColourCase> {};

TEST_P(BackColour, FillsTheBoxWithTheRgbOfTheBgrValue) {
    RichTextBox box;
    box.resize(kAnswerBoxSize);
    box.setBackColor(GetParam().bgr);
    EXPECT_EQ(box.BackColor(), GetParam().bgr);
    const QImage picture = pictureOf(box);
    for (const QPoint p : {QPoint(0, 0), QPoint(172, 76), QPoint(344, 152)})
        EXPECT_EQ(picture.pixel(p), GetParam().rgb) << p.x() << "," << p.y();
}

INSTANTIATE_TEST_SUITE_P(Colours, BackColour,
                         testing::Values(ColourCase{0x800000, qRgb(0, 0, 128)},
                                         ColourCase{0xFF0000, qRgb(0, 0, 255)},
                                         ColourCase{0x00FFFF, qRgb(255, 255, 0)},
                                         ColourCase{0x0000FF, qRgb(255, 0, 0)},
                                         ColourCase{0x00FF00, qRgb(0, 255, 0)}));

TEST(RichTextBoxDrawing, StartsNavyAndFlatWithoutScrollBars) {
    RichTextBox box;
    box.resize(kAnswerBoxSize);
    EXPECT_EQ(box.BackColor(), 0x800000u);
    EXPECT_EQ(box.frameWidth(), 0);
    const QImage picture = pictureOf(box);
    EXPECT_TRUE(inkBounds(picture, qRgb(0, 0, 128)).isEmpty());
}

// Draws "X22" as the game sets a formula: "X" at 48 points, the digits at 24 points, the
// second one offset by `twips`. Returns how many pixels higher the second digit's ink starts
// than the first one's.
double drawnRaise(double twips) {
    RichTextBox box;
    box.resize(kQuestionBoxSize);
    box.setText("X22");
    giveBaseFormat(box, 48);
    formatCharacter(box, 1, [](RichTextBox& b) { b.setSelFontSize(24); });
    formatCharacter(box, 2, [twips](RichTextBox& b) {
        b.setSelFontSize(24);
        b.setSelCharOffset(twips);
    });
    const QImage picture = pictureOf(box);
    const int left = columnBefore(box, 1);
    const int split = columnBefore(box, 2);
    const QRgb navy = qRgb(0, 0, 128);
    const QRect first = inkBounds(picture, navy, left, split);
    const QRect second = inkBounds(picture, navy, split, picture.width());
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(second.isEmpty());
    EXPECT_EQ(first.height(), second.height()); // moved, not resized
    return first.top() - second.top();
}

class DrawnOffset : public testing::TestWithParam<double> {};

TEST_P(DrawnOffset, MovesTheGlyphByTheTwips) {
    RichTextBox box;
    const double pixelsPerPoint = box.logicalDpiY() / 72.0;
    EXPECT_NEAR(drawnRaise(GetParam()), GetParam() / 20.0 * pixelsPerPoint, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Twips, DrawnOffset, testing::Values(300.0, -200.0, 225.0, -150.0));

TEST(RichTextBoxDrawing, AZeroPointTextDrawsNothingAndTakesNoHeight) {
    RichTextBox box;
    box.resize(kQuestionBoxSize);
    box.setText("Zero sized\ntext on two lines");
    giveBaseFormat(box, 0);
    const QImage picture = pictureOf(box);
    EXPECT_TRUE(inkBounds(picture, qRgb(0, 0, 128)).isEmpty());
    const double margins = 2 * box.document()->documentMargin();
    EXPECT_LT(box.document()->documentLayout()->documentSize().height(), margins + 2);
}

TEST(RichTextBoxDrawing, ShrinkingNeverMakesTheTextTaller) {
    RichTextBox box;
    box.resize(kQuestionBoxSize);
    box.setText("Which planet is known as the red planet of the solar system?");
    double lastHeight = 1e9;
    for (double points :
         {48.0, 36.0, 27.0, 20.25, 15.0, 11.25, 8.25, 6.0, 4.5, 3.0, 2.25, 1.5, 0.75, 0.0}) {
        giveBaseFormat(box, points);
        box.Refresh();
        const double height = box.document()->documentLayout()->documentSize().height();
        EXPECT_LE(height, lastHeight) << points << " points";
        lastHeight = height;
    }
}

// The heights of the lines of a text that begins with a line break: the empty first line and
// the line after it.
std::pair<double, double> firstTwoLineHeights(RichTextBox& box) {
    box.Refresh();
    const QTextBlock first = box.document()->begin();
    return {first.layout()->lineAt(0).height(), first.next().layout()->lineAt(0).height()};
}

TEST(RichTextBoxDrawing, AnEmptyFirstLineTakesTheSizeOfItsLineBreak) {
    RichTextBox box;
    box.resize(kQuestionBoxSize);
    box.setText("\nWhat is 7 x 6?");
    giveBaseFormat(box, 48);
    const auto [first, second] = firstTwoLineHeights(box);
    EXPECT_DOUBLE_EQ(first, second);
    giveBaseFormat(box, 12);
    const auto [smallFirst, smallSecond] = firstTwoLineHeights(box);
    EXPECT_DOUBLE_EQ(smallFirst, smallSecond);
    EXPECT_LT(smallFirst, first / 2);
}

// "xp" with the "p" in `font`: how far the ink of the "p" reaches below that of the "x",
// which sits on the base line.
int reachBelowBaseLine(const QString& font) {
    RichTextBox box;
    box.resize(kAnswerBoxSize);
    box.setText("xp");
    giveBaseFormat(box, 36);
    formatCharacter(box, 1, [&font](RichTextBox& b) { b.setSelFontName(font); });
    const QImage picture = pictureOf(box);
    const int split = columnBefore(box, 1);
    const QRgb navy = qRgb(0, 0, 128);
    return inkBounds(picture, navy, split).bottom() - inkBounds(picture, navy, 0, split).bottom();
}

TEST(RichTextBoxDrawing, SymbolLettersDrawAsGreekLetters) {
    // A Latin "p" hangs below the base line; the Greek pi it stands for in "symbol" does not.
    EXPECT_GT(reachBelowBaseLine("arial"), 8);
    EXPECT_LE(std::abs(reachBelowBaseLine("symbol")), 2);
}

} // namespace
