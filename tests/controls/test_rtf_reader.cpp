/*
 * Checks ReadRtf, which turns an RTF string into plain text plus runs of formatting, or into
 * nothing when the string is not well-formed RTF. Three tables drive it: one compares the text and
 * checks that the runs tile it, one compares the runs themselves, and one lists strings that must
 * be refused. A final test feeds it very deep nesting.
 */
#include "RtfReader.h"

#include <gtest/gtest.h>

// Found by GoogleTest beside RtfRun, to show a run that differs.
void PrintTo(const RtfRun& run, std::ostream* os) {
    const RtfFormat& f = run.format;
    *os << "{" << run.start << "+" << run.length << (f.bold ? " bold" : "")
        << (f.italic ? " italic" : "") << (f.underline ? " underline" : "")
        << (f.strikeThrough ? " strike" : "") << " font "
        << (f.fontName ? f.fontName->toStdString() : "-") << " " << f.points << "pt "
        << f.offsetTwips << "tw colour "
        << (f.colour ? std::to_string(*f.colour) : std::string("-")) << "}";
}

namespace {

// ---- The plain text a document reads as ----

struct TextCase {
    // Becomes part of the test's name through the lambda at the instantiation, so it must be
    // unique in its table and hold only letters, digits or underscores.
    const char* name;
    QString rtf;
    QString text;
};

// GoogleTest finds this beside the type and prints the name in a failure, instead of the raw bytes
// of the struct.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

const TextCase TextCases[] = {
    {"AQuestionAsAWordProcessorStoresIt",
     R"({\rtf1\ansi{\fonttbl\f0 Arial;}\f0\fs20 What is 7 x 6?\par})", "What is 7 x 6?"},
    {"ParagraphsAreLineBreaks", R"({\rtf1 one\par two\par three})", "one\ntwo\nthree"},
    {"OnlyTheFinalParagraphMarkAddsNoLine", R"({\rtf1 one\par\par})", "one\n"},
    {"TheFinalMarkMayBeFollowedByFormatting", R"({\rtf1 one\par\pard\plain\b})", "one"},
    {"ALineBreakIsNoParagraphMark", R"({\rtf1 one\line two\line})", "one\ntwo\n"},
    {"ALeadingParagraphMarkStays", R"({\rtf1 \par one})", "\none"},
    {"BackslashNewLineIsAParagraphMark", "{\\rtf1 a\\\nb}", "a\nb"},
    {"NewLinesInTheSourceAreNotText", "{\\rtf1 a\r\nb\nc}", "abc"},
    {"Tabs", R"({\rtf1 a\tab b})", "a\tb"},
    {"TheDelimitingSpaceIsNoText", R"({\rtf1\b  two spaces})", " two spaces"},
    {"EscapedSpecials", R"({\rtf1 a\\b\{c\}})", "a\\b{c}"},
    {"NamedCharacters", R"({\rtf1 \lquote x\rquote  \emdash  \bullet})",
     u"\u2018x\u2019 \u2014 \u2022"_qs},
    {"NonBreakingSpaceAndHyphenOptionalHyphenGone", R"({\rtf1 a\~b\_c\-d})",
     u"a\u00A0b\u2011cd"_qs},
    {"HexInWindowsWesternByDefault", R"({\rtf1 caf\'e9 \'93q\'94 \'80})",
     u"caf\u00E9 \u201Cq\u201D \u20AC"_qs},
    {"HexInTheDocumentsCodePage", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})",
     u"\u041F\u0440\u0438"_qs},
    {"HexInTheCodePageOfTheFontsCharacterSet",
     R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f1\'cf\f0\'e9})",
     u"\u041F\u00E9"_qs},
    {"HexPairsOfADoubleByteCodePage", R"({\rtf1\ansi\ansicpg932 \'82\'a0})", u"\u3042"_qs},
    {"UnicodeSkipsOneStandInByDefault", R"({\rtf1 \u8364?x})", u"\u20ACx"_qs},
    {"UnicodeSkipsAsManyStandInsAsUcSays", R"({\rtf1\uc2 \u8364\'80\'80x})", u"\u20ACx"_qs},
    {"UnicodeWithNoStandIn", R"({\rtf1\uc0 \u8364 x})", u"\u20ACx"_qs},
    {"NegativeUnicodeIsTheUnsignedValue", R"({\rtf1 \u-10179?\u-8704?})", u"\U0001F600"_qs},
    {"UcIsScopedByItsGroup", R"({\rtf1 {\uc2 \u8364xx}\u8364yz})", u"\u20AC\u20ACz"_qs},
    {"ABraceEndsTheStandIns", R"({\rtf1\uc3 \u8364{}ab})", u"\u20ACab"_qs},
    {"StarredDestinationsAreSkipped", R"({\rtf1 {\*\generator Riched20 10.0;}shown})", "shown"},
    {"UnknownWordsArePassedOverTheirTextKept", R"({\rtf1 \foo a{\bar b}})", "ab"},
    {"StyleSheetAndInformation",
     R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}x})", "x"},
    {"APictureIsNeverText", R"({\rtf1 a{\pict\pngblip 89504e470d0a}b})", "ab"},
    {"ShapePicturesAndTheirFallback",
     R"({\rtf1 a{\*\shppict{\pict\wmetafile8 0100}}{\nonshppict{\pict 0100}}b})", "ab"},
    {"AnObjectWithItsResult",
     R"({\rtf1 a{\object\objemb{\*\objclass Excel.Sheet}{\*\objdata 0105}{\result{\pict 00} R}}b})",
     "ab"},
    {"ALinkShowsItsResultTextOnly",
     R"({\rtf1 see {\field{\*\fldinst{HYPERLINK "http://example.invalid/"}}{\fldrslt{here}}} now})",
     "see here now"},
    {"AnUnstarredFieldInstruction", R"({\rtf1 {\field{\fldinst PAGE}{\fldrslt 3}}})", "3"},
    {"HeadersFootersAndNotes", R"({\rtf1{\header H}{\footer F}body{\footnote N}})", "body"},
    {"BinaryDataIsSkippedBracesAndAll", R"({\rtf1 a{\pict\bin3 }{}}b})", "ab"},
    {"HiddenText", R"({\rtf1 a{\v hidden}b})", "ab"},
    {"ListNumbersWrittenForReadersWithoutLists", R"({\rtf1{\listtext 1.\tab}Item})", "1.\tItem"},
    {"WhiteSpaceAfterTheDocument", "{\\rtf1 a}\r\n", "a"},
    {"AnEmptyDocument", R"({\rtf1})", ""},
    {"AnotherVersionNumber", R"({\rtf x})", "x"},
};

class RtfPlainText : public testing::TestWithParam<TextCase> {};

TEST_P(RtfPlainText, ReadsAs) {
    const std::optional<RtfText> read = ReadRtf(GetParam().rtf);
    // Stops here when nothing was read, because the lines below dereference the result.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text, GetParam().text);
    // The runs cover the text whole, in order.
    qsizetype next = 0;
    // Each run must start where the last one ended and must not be empty. An empty document
    // therefore has no runs at all, and next stays 0, the size of its text.
    for (const RtfRun& run : read->runs) {
        EXPECT_EQ(run.start, next);
        EXPECT_GT(run.length, 0);
        next = run.start + run.length;
    }
    EXPECT_EQ(next, read->text.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfPlainText, testing::ValuesIn(TextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The formats of its characters ----

struct FormatCase {
    const char* name;
    QString rtf;
    // The runs expected in order, each with a start, a length and a format that names only the
    // fields differing from the defaults.
    std::vector<RtfRun> runs;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

// What a character gets when no formatting applies to it, and also what an unknown font number, an
// unknown colour number or \fs without a number falls back to.
const RtfFormat Plain{};
const RtfFormat Bold{.bold = true};

const FormatCase FormatCases[] = {
    {"FontAndSizeOfAStoredQuestion",
     R"({\rtf1\ansi{\fonttbl\f0 Arial;}\f0\fs20 What is 7 x 6?\par})",
     {{0, 14, {.fontName = "Arial", .points = 10}}}},
    {"GroupsScopeTheirFormatting",
     R"({\rtf1 a{\b b{\i c}d}e})",
     {{0, 1, Plain},
      {1, 1, Bold},
      {2, 1, {.bold = true, .italic = true}},
      {3, 1, Bold},
      {4, 1, Plain}}},
    {"SwitchesOnAndOff",
     R"({\rtf1\b a\b0 b\ul c\ulnone d\uldb e\ul0 f\strike g\strike0 h\i i\i0})",
     {{0, 1, Bold},
      {1, 1, Plain},
      {2, 1, {.underline = true}},
      {3, 1, Plain},
      {4, 1, {.underline = true}},
      {5, 1, Plain},
      {6, 1, {.strikeThrough = true}},
      {7, 1, Plain},
      {8, 1, {.italic = true}}}},
    {"PlainGoesBackToTheDefaults",
     R"({\rtf1\deff0{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}}{\colortbl;\red255\green0\blue0;})"
     R"(\f1\fs40\b\cf1\up6 x\plain y})",
     {{0,
       1,
       {.bold = true,
        .fontName = "Times New Roman",
        .points = 20,
        .offsetTwips = 60,
        .colour = 0x0000FF}},
      {1, 1, {.fontName = "Arial"}}}},
    {"ColoursFromTheTableEntryZeroAndUnknownOnesAreTheReaders",
     R"({\rtf1{\colortbl;\red0\green128\blue255;\red0\green0\blue0;}\cf1 a\cf2 b\cf0 c\cf9 d})",
     {{0, 1, {.colour = 0xFF8000}}, {1, 1, {.colour = 0x000000}}, {2, 2, Plain}}},
    {"FontNamesKeepTheirSpacesAndSkipTheirAlternatives",
     R"({\rtf1{\fonttbl{\f0\fswiss{\*\panose 020b0604}{\*\falt Helvetica} Arial Black ;}}\f0 x})",
     {{0, 1, {.fontName = "Arial Black"}}}},
    {"AFontMissingFromTheTableIsTheReaders",
     R"({\rtf1{\fonttbl{\f0 Arial;}}\f5 x})",
     {{0, 1, Plain}}},
    {"RaisedAndLoweredInHalfPoints",
     R"({\rtf1 a\up b\up12 c\dn d\dn4 e\up0 f})",
     {{0, 1, Plain},
      {1, 1, {.offsetTwips = 60}},
      {2, 1, {.offsetTwips = 120}},
      {3, 1, {.offsetTwips = -60}},
      {4, 1, {.offsetTwips = -40}},
      {5, 1, Plain}}},
    {"SuperscriptAndSubscriptByTheSize",
     R"({\rtf1\fs30 x\super 2\nosupersub y\sub 3})",
     {{0, 1, {.points = 15}},
      {1, 1, {.points = 15, .offsetTwips = 100}},
      {2, 1, {.points = 15}},
      {3, 1, {.points = 15, .offsetTwips = -60}}}},
    {"HalfPointSizes", R"({\rtf1\fs21 a\fs b})", {{0, 1, {.points = 10.5}}, {1, 1, Plain}}},
    {"FormattingInsideAFieldResult",
     R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt \ul link}}})",
     {{0, 4, {.underline = true}}}},
};

class RtfFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(RtfFormats, ReadAs) {
    const std::optional<RtfText> read = ReadRtf(GetParam().rtf);
    ASSERT_TRUE(read.has_value());
    // Compares the whole lists, so a run split in two with the same format on both sides fails as
    // well.
    EXPECT_EQ(read->runs, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfFormats, testing::ValuesIn(FormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Texts that are not read as RTF ----

struct NotRtfCase {
    const char* name;
    QString text;
};

void PrintTo(const NotRtfCase& c, std::ostream* os) {
    *os << c.name;
}

// Unknown control words are passed over elsewhere, but broken structure is refused: unbalanced
// braces, text after the last brace, bad hex, binary data longer than the string. So are control
// words of 33 letters, parameters of eleven digits and values out of range, such as 300 for a
// colour component. The signature must come first and in lower case. \rtf may lack its number, but
// \rtfx is a different word.
const NotRtfCase NotRtfCases[] = {
    {"PlainText", "What is 7 x 6?"},
    {"EmptyText", ""},
    {"SpaceBeforeTheSignature", R"( {\rtf1 x})"},
    {"ShortOfTheSignature", R"({\rt not rich)"},
    {"CapitalSignature", R"({\RTF1 x})"},
    {"AnotherWordAfterTheBrace", R"({\rtfx x})"},
    {"AGroupLeftOpen", R"({\rtf1 abc)"},
    {"AnInnerGroupLeftOpen", R"({\rtf1 a{\b b})"},
    {"ABraceClosingNoGroup", R"({\rtf1 a}})"},
    {"TextAfterTheDocument", R"({\rtf1 a} b)"},
    {"ABackslashAtTheEnd", "{\\rtf1 a\\"},
    {"HexThatIsNoHex", R"({\rtf1 \'zz})"},
    {"HexCutShort", R"({\rtf1 \'4})"},
    {"AControlWordOfThirtyThreeLetters", R"({\rtf1 \abcdefghijklmnopqrstuvwxyzabcdefg x})"},
    {"AParameterOfElevenDigits", R"({\rtf1 \fs12345678901 x})"},
    {"ASizeOutOfRange", R"({\rtf1 \fs40000 x})"},
    {"AUnicodeValueOutOfRange", R"({\rtf1 \u70000 x})"},
    {"AColourComponentOutOfRange", R"({\rtf1{\colortbl;\red300\green0\blue0;}x})"},
    {"BinaryDataPastTheEnd", R"({\rtf1 \bin99 x})"},
};

class NotReadAsRtf : public testing::TestWithParam<NotRtfCase> {};

TEST_P(NotReadAsRtf, ReadsNothing) {
    // Nothing at all is returned, not the part read before the error. A RichTextBox given such a
    // string through setTextRTF shows it literally.
    EXPECT_FALSE(ReadRtf(GetParam().text).has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, NotReadAsRtf, testing::ValuesIn(NotRtfCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReader, DeeplyNestedGroupsAreRead) {
    // Builds 100,000 nested groups around one letter. A reader that called itself once per group
    // could run out of stack here, so the nesting must not be tied to call depth.
    const QString rtf = "{\\rtf1 " + QString(100000, u'{') + "x" + QString(100000, u'}') + "}";
    const std::optional<RtfText> read = ReadRtf(rtf);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text, "x");
}

} // namespace
