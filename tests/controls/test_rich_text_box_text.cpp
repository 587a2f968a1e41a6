/*
 * Checks that text a RichTextBox cannot read as RTF is shown character for character, whether it
 * arrives through setText or setTextRTF. The samples look like HTML, entities or broken RTF, and
 * both ways must leave them unparsed. A last test checks that setTextRTF replaces earlier content
 * and puts the selection start back to 0.
 */
#include "BoxFixture.h"
#include "RichTextBox.h"

#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

// Texts that Qt would take for HTML or entities if it were asked to guess, and RTF that is
// malformed or not RTF at all.
class PlainTextShownLiterally : public testing::TestWithParam<const char*> {};

TEST_P(PlainTextShownLiterally, ThroughTextRTF) {
    RichTextBox box;
    box.setTextRTF(GetParam());
    EXPECT_EQ(box.Text(), QString(GetParam()));
    EXPECT_EQ(box.document()->toPlainText(), QString(GetParam()));
    EXPECT_EQ(box.document()->blockCount(), 1);
    // Takes the format of the first fragment in the first block. An anchor here would mean the
    // link sample was parsed, and bold that a tag or an RTF word was acted on.
    const QTextCharFormat format = box.document()->begin().begin().fragment().charFormat();
    EXPECT_FALSE(format.isAnchor());
    EXPECT_NE(format.fontWeight(), QFont::Bold);
}

TEST_P(PlainTextShownLiterally, ThroughText) {
    RichTextBox box;
    box.setText(GetParam());
    EXPECT_EQ(box.Text(), QString(GetParam()));
    EXPECT_EQ(box.document()->toPlainText(), QString(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Texts, PlainTextShownLiterally,
                         testing::Values("<b>x</b>", "<html><body>Hi</body></html>",
                                         "A &amp; B &lt; C", "<a href=\"x\">link</a>", "one<br>two",
                                         "{\\rtf1\\ansi \\b bold\\b0", "{\\rtf1 a}}",
                                         "{\\rtf1 \\'zz}", "{\\rt not rich", " {\\rtf1 x}"));

TEST(RichTextBoxText, TextRTFReplacesTheWholeContent) {
    RichTextBox box;
    box.setText("old text");
    giveBaseFormat(box, 48);
    // Puts the start inside the old text, so that the 0 expected after the replacement is a real
    // reset.
    box.setSelStart(3);
    box.setTextRTF("new");
    EXPECT_EQ(box.Text(), QString("new"));
    EXPECT_EQ(box.SelStart(), 0);
    box.setTextRTF("");
    EXPECT_EQ(box.Text(), QString());
}

} // namespace
