/*
 * Checks what a RichTextBox makes of rich text: which text it shows, what its Sel members read
 * back for each character, and what it draws. The tests load a small document through setTextRTF,
 * then select characters one by one or count pixels in a grabbed picture. RTF gives sizes and
 * offsets in half points, while the members use points and twips, so the expected values are
 * converted.
 */
#include "BoxFixture.h"
#include "RichTextBox.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

void select(RichTextBox& box, int position) {
    box.setSelStart(position);
    box.setSelLength(1);
}

// What one character should read back. `red` stands for the whole colour check: true exactly when
// the colour is pure red.
struct Shown {
    QChar glyph;
    bool bold, italic, underline, strikeThru;
    double points;
    double twips;
    const char* font;
    bool red;
};

TEST(RichTextBoxRtf, EachCharacterReadsBackTheFormatTheDocumentGaveIt) {
    RichTextBox box;
    box.setTextRTF(
        R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1 Symbol;}}{\colortbl;\red255\green0\blue0;})"
        R"(\f0\fs21 a{\b b}{\i c}{\ul d}{\strike e}{\cf1 f}{\up6 g}{\dn3 h}{\f1\fs48 p}\par})");
    // The loop below looks characters up by position, so the test stops here if the text differs.
    // The closing \par adds no character.
    ASSERT_EQ(box.Text(), QString("abcdefghp"));
    const Shown expected[] = {
        {u'a', false, false, false, false, 10.5, 0, "Arial", false},
        {u'b', true, false, false, false, 10.5, 0, "Arial", false},
        {u'c', false, true, false, false, 10.5, 0, "Arial", false},
        {u'd', false, false, true, false, 10.5, 0, "Arial", false},
        {u'e', false, false, false, true, 10.5, 0, "Arial", false},
        {u'f', false, false, false, false, 10.5, 0, "Arial", true},
        {u'g', false, false, false, false, 10.5, 60, "Arial", false},
        {u'h', false, false, false, false, 10.5, -30, "Arial", false},
        {u'p', false, false, false, false, 24, 0, "Symbol", false},
    };
    for (int k = 0; k < 9; ++k) {
        const Shown& e = expected[k];
        select(box, k);
        SCOPED_TRACE(QString(e.glyph).toStdString());
        EXPECT_EQ(box.SelBold(), e.bold);
        EXPECT_EQ(box.SelItalic(), e.italic);
        EXPECT_EQ(box.SelUnderline(), e.underline);
        EXPECT_EQ(box.SelStrikeThru(), e.strikeThru);
        EXPECT_EQ(box.SelFontSize(), e.points);
        EXPECT_EQ(box.SelCharOffset(), e.twips);
        EXPECT_EQ(box.SelFontName(), QString(e.font));
        // Colours are blue, green, red from the high byte down, which makes 0x0000FF red.
        EXPECT_EQ(box.SelColor() == 0x0000FFu, e.red);
    }
}

TEST(RichTextBoxRtf, TheLoadedTextStartsWithAnInsertionPointAtTheBeginning) {
    RichTextBox box;
    box.setText("old");
    // Moves the insertion point away from 0 first, so that the 0 read below comes from the load
    // and not from the start.
    box.setSelStart(2);
    box.setTextRTF(R"({\rtf1\b new})");
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 0);
}

TEST(RichTextBoxRtf, ATextLoadedAfterRichTextKeepsNoneOfItsFormats) {
    RichTextBox box;
    box.setTextRTF(R"({\rtf1\fs60\b\i\ul\strike\up8 ab})");
    // A string without an RTF header is taken as plain text, and has to start from the box's
    // default format.
    box.setTextRTF("cd");
    for (int k = 0; k < 2; ++k) {
        select(box, k);
        EXPECT_FALSE(box.SelBold());
        EXPECT_FALSE(box.SelItalic());
        EXPECT_FALSE(box.SelUnderline());
        EXPECT_FALSE(box.SelStrikeThru());
        EXPECT_EQ(box.SelCharOffset(), 0.0);
        EXPECT_EQ(box.SelFontSize(), box.font().pointSizeF());
    }
}

// The document's sizes and offsets are the box's own exact values: the members change them
// as they change values set through the members.
TEST(RichTextBoxRtf, SizesAndOffsetsFromTheDocumentChangeLikeOnesSetByTheMembers) {
    RichTextBox box;
    box.setTextRTF(R"({\rtf1\fs41 a\up5 b})");
    select(box, 1);
    box.setSelFontSize(0.75 * std::floor(box.SelFontSize()));
    box.setSelCharOffset(0.75 * std::floor(box.SelCharOffset()));
    box.Refresh();
    select(box, 1);
    EXPECT_EQ(box.SelFontSize(), 15.0);
    EXPECT_EQ(box.SelCharOffset(), 37.5);
    // The neighbour was not selected, so it keeps its 20.5 points.
    select(box, 0);
    EXPECT_EQ(box.SelFontSize(), 20.5);
}

QImage pictureOf(RichTextBox& box) {
    box.resize(kAnswerBoxSize);
    box.show();
    box.Refresh();
    return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the pixels that differ from navy, the box's back colour unless one is set.
int inkPixels(const QImage& picture) {
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ink += picture.pixel(x, y) != qRgb(0, 0, 128);
    return ink;
}

TEST(RichTextBoxRtf, TheDocumentsColourAndWeightAreDrawn) {
    RichTextBox red;
    // Smoothed edges mix red with the ground, so the letter is set at 36 points to have strokes
    // wide enough for some pure red pixels.
    red.setTextRTF(R"({\rtf1{\colortbl;\red255\green0\blue0;}\fs72\cf1 X})");
    const QImage picture = pictureOf(red);
    bool anyRed = false;
    for (int y = 0; y < picture.height() && !anyRed; ++y)
        for (int x = 0; x < picture.width() && !anyRed; ++x)
            anyRed = picture.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(anyRed);

    RichTextBox regular;
    regular.setTextRTF(R"({\rtf1\fs72 W})");
    RichTextBox bold;
    bold.setTextRTF(R"({\rtf1\fs72\b W})");
    // Bold must cover over a quarter more pixels: 1000 regular ones call for more than 1250.
    // Multiplying before dividing matters, as 5 / 4 alone is 1 in whole numbers.
    EXPECT_GT(inkPixels(pictureOf(bold)), inkPixels(pictureOf(regular)) * 5 / 4);
}

TEST(RichTextBoxRtf, ALinkShowsAsItsTextWithoutAnAnchor) {
    RichTextBox box;
    box.setTextRTF(
        R"({\rtf1 {\field{\*\fldinst HYPERLINK "http://example.invalid/"}{\fldrslt here}}})");
    EXPECT_EQ(box.Text(), QString("here"));
    QTextCursor first(box.document());
    // Position 1 makes the cursor report the format of the first letter, the character before it.
    first.setPosition(1);
    EXPECT_FALSE(first.charFormat().isAnchor());
    EXPECT_TRUE(first.charFormat().anchorHref().isEmpty());
}

} // namespace
