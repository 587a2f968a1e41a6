/*
 * Checks how a RichTextBox clips, reads back and replaces its selection. A selection is made by
 * setting SelStart first and SelLength second, and setSelText then replaces what is selected, an
 * empty string deleting it. Positions count the characters of Text(), with a line break as one
 * position, so an index into the text can be used directly as a selection start.
 */
#include "RichTextBox.h"

#include <gtest/gtest.h>

namespace {

struct DeletionCase {
    const char* text;
    int start;
    int length;
    int selectedLength; // what SelLength reads back after the selection is made
    const char* remaining;
};

class SelectionDeletion : public testing::TestWithParam<DeletionCase> {};

TEST_P(SelectionDeletion, SelTextEmptyDeletesTheClippedSelection) {
    const DeletionCase& c = GetParam();
    RichTextBox box;
    box.setText(c.text);
    box.setSelStart(c.start);
    box.setSelLength(c.length);
    EXPECT_EQ(box.SelLength(), c.selectedLength);
    box.setSelText("");
    EXPECT_EQ(box.Text(), QString(c.remaining));
    EXPECT_EQ(box.SelLength(), 0);
}

// Carriage returns, alone or before a line feed, read back from Text() as a single line feed. That
// is why "ab\r\ncd" without its first character is "b\ncd".
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionDeletion,
    testing::Values(DeletionCase{"x^2 + y", 1, 2, 2, "x + y"}, // a caret pair
                    DeletionCase{"Hello", 3, 10, 2, "Hel"},    // reaches past the end
                    DeletionCase{"Hello^", 5, 2, 1, "Hello"},  // a caret at the end
                    DeletionCase{"Hello", 5, 1, 0, "Hello"},   // starts at the end
                    DeletionCase{"Hello", 0, 5, 5, ""},        // everything
                    DeletionCase{"ab\ncd", 1, 2, 2, "acd"},    // across a line break
                    DeletionCase{"ab\r\ncd", 0, 1, 1, "b\ncd"},
                    DeletionCase{"a\rb", 0, 1, 1, "\nb"})); // a break is one position

TEST(RichTextBoxSelection, SelStartPastTheEndStopsAtTheEnd) {
    RichTextBox box;
    box.setText("Hello");
    box.setSelStart(99);
    EXPECT_EQ(box.SelStart(), 5);
    box.setSelLength(3);
    EXPECT_EQ(box.SelLength(), 0);
    box.setSelStart(2);
    // Added to the start of 2, this length would overflow 32 bits, so it has to be clipped against
    // the 3 characters that are left. A negative length, below, selects nothing.
    box.setSelLength(INT32_MAX);
    EXPECT_EQ(box.SelLength(), 3);
    box.setSelLength(-1);
    EXPECT_EQ(box.SelLength(), 0);
}

TEST(RichTextBoxSelection, SettingSelStartCollapsesTheSelection) {
    RichTextBox box;
    box.setText("Hello world");
    box.setSelStart(1);
    box.setSelLength(4);
    // Moving the start drops the length of 4 set before it, so a length set ahead of its start is
    // lost.
    box.setSelStart(6);
    EXPECT_EQ(box.SelStart(), 6);
    EXPECT_EQ(box.SelLength(), 0);
}

TEST(RichTextBoxSelection, DeletionLeavesAnInsertionPointWhereTheSelectionWas) {
    RichTextBox box;
    box.setText("a^pb");
    box.setSelStart(1);
    box.setSelLength(2);
    box.setSelText("");
    EXPECT_EQ(box.SelStart(), 1);
    // No start is set again: the deletion of "^p" left the insertion point at 1 in "ab", so this
    // selects the "b".
    box.setSelLength(1);
    box.setSelText("B");
    EXPECT_EQ(box.Text(), QString("aB"));
}

TEST(RichTextBoxSelection, TextPositionsAreSelectionPositions) {
    RichTextBox box;
    // Holds the characters most likely to shift positions: line breaks, an empty line, a no-break
    // space and a caret.
    const QString text = "one\ntwo\n\nthree \u00A0^s";
    box.setText(text);
    // QTextDocument::toPlainText would turn the no-break space into an ordinary one, so Text()
    // must return it unchanged before positions are compared.
    ASSERT_EQ(box.Text(), text);
    for (int k = 0; k < text.size(); ++k) {
        box.setSelStart(k);
        box.setSelLength(1);
        box.setSelText("#");
        EXPECT_EQ(box.Text().at(k), u'#') << "position " << k;
        // Restores the character just replaced, which may have been a line break, so each position
        // is tried on the full text.
        box.setText(text);
    }
}

TEST(RichTextBoxSelection, SettingTextEmptiesTheBoxAndStartsAtZero) {
    RichTextBox box;
    box.setText("Hello");
    // Moves the start off 0, so that the 0 read below can only come from setting the text.
    box.setSelStart(4);
    box.setText("");
    EXPECT_EQ(box.Text(), QString());
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 0);
}

} // namespace
