#include "RtfReader.h"

#include <gtest/gtest.h>

namespace {

QString textOf(const std::vector<RtfRun>& runs) {
    QString text;
    for (const RtfRun& run : runs)
        text += run.text;
    return text;
}

struct TextCase {
    const char* rtf;
    const char16_t* text;
};

class RtfText : public testing::TestWithParam<TextCase> {};

TEST_P(RtfText, ReadsTheCharacters) {
    EXPECT_EQ(textOf(ReadRtf(QString(GetParam().rtf))), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfText,
    testing::Values(TextCase{"{\\rtf1 plain}", u"plain"},
                    TextCase{"{\\rtf1 a\\par b\\line c\\tab d}", u"a\nb\nc\td"},
                    TextCase{"{\\rtf1 \\\\ \\{x\\}}", u"\\ {x}"},
                    TextCase{"{\\rtf1 caf\\'e9 \\'80}", u"caf\u00e9 \u20ac"},
                    TextCase{"{\\rtf1 \\u960?r\\uc0\\u178 x}", u"\u03c0r\u00b2x"},
                    TextCase{"{\\rtf1 \\u-3913 ?}", u"\uf0b7"},
                    TextCase{"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                             "{\\*\\generator Writer;}{\\info{\\title T}}x\r\ny}",
                             u"xy"},
                    TextCase{"{\\rtf1 a^pb}", u"a^pb"}));

TEST(RtfReader, RecognisesOnlyTheRtfSignatureAtTheStart) {
    EXPECT_TRUE(IsRichText("{\\rtf1\\ansi x}"));
    EXPECT_TRUE(IsRichText("{\\rtf"));
    EXPECT_FALSE(IsRichText(" {\\rtf1 x}"));
    EXPECT_FALSE(IsRichText("{\\RTF1 x}"));
    EXPECT_FALSE(IsRichText("<b>x</b>"));
    EXPECT_FALSE(IsRichText(""));
}

TEST(RtfReader, ReadsCharacterFormats) {
    const auto runs = ReadRtf("{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1 Symbol;}"
                              "{\\colortbl;\\red255\\green128\\blue0;}"
                              "\\f0\\fs48 A{\\b\\i\\ul B}\\cf1 C\\dn4 D\\up6\\f1 E\\plain F}");
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, QString("A"));
    EXPECT_EQ(runs[0].fontName, QString("Arial"));
    EXPECT_EQ(runs[0].sizePoints, 24.0);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold && runs[1].italic && runs[1].underline);
    EXPECT_FALSE(runs[2].bold); // the group's formats end with it
    EXPECT_EQ(runs[2].colour, 0x0080FFu);
    EXPECT_EQ(runs[3].offsetTwips, -40.0);
    EXPECT_EQ(runs[4].offsetTwips, 60.0);
    EXPECT_EQ(runs[4].fontName, QString("Symbol"));
    EXPECT_FALSE(runs[5].fontName.has_value());
    EXPECT_FALSE(runs[5].sizePoints.has_value());
    EXPECT_FALSE(runs[5].colour.has_value());
}

} // namespace
