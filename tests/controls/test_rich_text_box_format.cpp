/*
 * Checks the character formats of a RichTextBox as its Sel members read them back and as its
 * document holds them. The tests format single characters or ranges through the fixture's helpers,
 * then select one character at a time and compare. Values must come back exactly, so the
 * comparisons of sizes and offsets allow no tolerance. Where the document itself is examined, its
 * formats are read through fragments or a text cursor.
 */
#include "BoxFixture.h"
#include "RichTextBox.h"

#include <QFontInfo>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

class SizeRoundTrip : public testing::TestWithParam<double> {};

TEST_P(SizeRoundTrip, SelFontSizeReadsBackExactlyWhatWasSet) {
    RichTextBox box;
    box.setText("abc");
    formatCharacter(box, 1, [](RichTextBox& b) { b.setSelFontSize(GetParam()); });
    // formatCharacter leaves an empty selection behind, so the character has to be selected again
    // before its format is read.
    box.setSelStart(1);
    box.setSelLength(1);
    EXPECT_EQ(box.SelFontSize(), GetParam());
}

// Fractions such as 20.25, which is 48 * 0.75 * 0.75 * 0.75, and sizes as small as 0.001 or 0 must
// be neither rounded nor raised to a least size.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeRoundTrip,
                         testing::Values(48.0, 36.0, 20.25, 11.25, 0.75, 0.001, 0.0));

class OffsetRoundTrip : public testing::TestWithParam<double> {};

TEST_P(OffsetRoundTrip, CharOffsetReadsBackExactlyWhatWasSet) {
    RichTextBox box;
    box.setText("abc");
    formatCharacter(box, 1, [](RichTextBox& b) {
        b.setSelFontSize(24);
        b.setSelCharOffset(GetParam());
    });
    box.setSelStart(1);
    box.setSelLength(1);
    EXPECT_EQ(box.SelCharOffset(), GetParam());
}

// Offsets are in twips, 20 to a point: 300 raises by 15 points and -200 lowers by 10.
INSTANTIATE_TEST_SUITE_P(Offsets, OffsetRoundTrip,
                         testing::Values(300.0, -200.0, 225.0, -84.75, -113.0, 0.0));

TEST(RichTextBoxFormat, EachCharacterReadsItsOwnFormat) {
    RichTextBox box;
    box.setText("x2\nH2O");
    giveBaseFormat(box, 48);
    formatCharacter(box, 1, [](RichTextBox& b) {
        b.setSelFontSize(24);
        b.setSelCharOffset(300);
    });
    formatCharacter(box, 4, [](RichTextBox& b) {
        b.setSelFontSize(20.25);
        b.setSelCharOffset(-84.75);
    });
    formatCharacter(box, 5, [](RichTextBox& b) { b.setSelFontName("symbol"); });

    struct Expected {
        double points;
        double twips;
        const char* font;
    };
    // One entry per position, with the line break counted as a character: x is 0, the first 2 is
    // 1, the break is 2, H is 3, the second 2 is 4 and O is 5.
    const Expected expected[] = {{48, 0, "arial"}, {24, 300, "arial"},       {48, 0, "arial"},
                                 {48, 0, "arial"}, {20.25, -84.75, "arial"}, {48, 0, "symbol"}};
    for (int k = 0; k < 6; ++k) {
        box.setSelStart(k);
        box.setSelLength(1);
        EXPECT_EQ(box.SelFontSize(), expected[k].points) << "character " << k;
        EXPECT_EQ(box.SelCharOffset(), expected[k].twips) << "character " << k;
        EXPECT_EQ(box.SelFontName(), QString(expected[k].font)) << "character " << k;
        EXPECT_EQ(box.SelColor(), 0xFFFFFFu) << "character " << k;
    }
}

TEST(RichTextBoxFormat, ASizeSetOverManyCharactersKeepsEachOneItsOffset) {
    RichTextBox box;
    box.setText("a2b");
    giveBaseFormat(box, 48);
    formatCharacter(box, 1, [](RichTextBox& b) { b.setSelCharOffset(-200); });
    box.setSelStart(0);
    box.setSelLength(3);
    // The selection covers offsets of 0, -200 and 0. Setting the size must change that one
    // property in each character instead of giving the whole range one format.
    box.setSelFontSize(36);
    for (int k = 0; k < 3; ++k) {
        box.setSelStart(k);
        box.setSelLength(1);
        EXPECT_EQ(box.SelFontSize(), 36.0);
        EXPECT_EQ(box.SelCharOffset(), k == 1 ? -200.0 : 0.0);
    }
}

TEST(RichTextBoxFormat, ColoursAreBlueGreenRed) {
    RichTextBox box;
    box.setText("ab");
    // Red is the lowest byte, so 0x00FFFF has no blue and full green and red: yellow, which Qt
    // writes as (255, 255, 0).
    formatCharacter(box, 0, [](RichTextBox& b) { b.setSelColor(0x00FFFF); });
    box.setSelStart(0);
    box.setSelLength(1);
    EXPECT_EQ(box.SelColor(), 0x00FFFFu);
    EXPECT_EQ(box.document()->begin().begin().fragment().charFormat().foreground(),
              QColor(255, 255, 0));
}

TEST(RichTextBoxFormat, SymbolLettersKeepTheirTextAndDrawInTheSymbolFont) {
    RichTextBox box;
    box.setText("2p");
    giveBaseFormat(box, 48);
    formatCharacter(box, 1, [](RichTextBox& b) { b.setSelFontName("symbol"); });
    EXPECT_EQ(box.Text(), QString("2p"));
    box.Refresh(); // what is drawn is settled once the box is drawn
    const QTextCharFormat drawn = box.document()->begin().begin().fragment().charFormat();
    QTextCursor second(box.document());
    // A cursor without a selection reports the format of the character before it, so position 2
    // reads the "p" at index 1.
    second.setPosition(2);
    // QFontInfo gives the font really used after matching, not the family asked for, so these
    // checks depend on the fonts installed on the machine.
    EXPECT_TRUE(QFontInfo(second.charFormat().font()).family().startsWith("Standard Symbols PS"));
    EXPECT_TRUE(QFontInfo(drawn.font()).family().startsWith("Liberation Sans"));
}

TEST(RichTextBoxFormat, NewTextStartsFromTheDefaultFormat) {
    RichTextBox box;
    box.setText("ab");
    giveBaseFormat(box, 48);
    formatCharacter(box, 0, [](RichTextBox& b) { b.setSelCharOffset(300); });
    formatCharacter(box, 1, [](RichTextBox& b) { b.setSelCharOffset(-200); });
    // Puts the insertion point right after the lowered "b", where newly inserted text could
    // otherwise pick up that character's format.
    box.setSelStart(2);
    box.setText("cd");
    for (int k = 0; k < 2; ++k) {
        box.setSelStart(k);
        box.setSelLength(1);
        EXPECT_EQ(box.SelCharOffset(), 0.0);
        EXPECT_EQ(box.SelFontSize(), box.font().pointSizeF());
    }
}

} // namespace

// Characters formatted alike share one format, also at sizes too small to draw: a format that
// never equals another would make every later format change search the whole list.
TEST(RichTextBoxFormat, CharactersShrunkToNothingShareTheirFormat) {
    RichTextBox box;
    box.setText(QString(200, u'W'));
    giveBaseFormat(box, 48);
    for (int k = 0; k < 200; ++k) {
        formatCharacter(box, k, [](RichTextBox& b) {
            b.setSelFontSize(0);
            b.setSelCharOffset(0);
        });
        box.Refresh(); // into the document one character at a time
    }
    // If each of the 200 characters brought a format of its own, the list would hold at least 200
    // entries; sharing keeps it to a handful.
    EXPECT_LT(box.document()->allFormats().size(), 20);
}
