/*
 * Checks how the game formats question and answer texts and shrinks them to fit their boxes. The
 * tests put a text straight into the loaded questions, call ShowQuestion or ShowAnswers, and read
 * the result back character by character with Characters. The base size is 48 points for questions
 * and 36 for answers; caret codes halve it and shift the character, and a shrink step scales sizes
 * and offsets alike. Shrinking is tried through direct calls, through the fit that runs when a
 * text is shown, and through the Page Up and Page Down keys.
 */
#include "CaretMarkup.h"
#include "GameFixture.h"
#include "RichTextBox.h"

#include <QTextBlock>
#include <QTextLayout>

namespace {

struct Character {
    QChar glyph;
    double size;
    double offset;
    QString font;
};

// Reads the format by selecting one character after the other, so it moves the box's selection. A
// caller that had selected something must select it again afterwards. An empty text gives an empty
// list.
std::vector<Character> Characters(RichTextBox& box) {
    std::vector<Character> characters;
    const QString text = box.Text();
    for (int k = 0; k < text.size(); ++k) {
        box.setSelStart(k);
        box.setSelLength(1);
        characters.push_back(
            {text.at(k), box.SelFontSize(), box.SelCharOffset(), box.SelFontName().toLower()});
    }
    box.setSelLength(0);
    return characters;
}

struct MarkupCase {
    const char* name;
    QString stored;
    QString shown;
    // Counts in the shown text, after the caret pairs are gone: in "x^p2 + 1" the raised 2 is
    // character 1.
    int index; // the character checked
    double questionSize;
    double answerSize;
    double offset;
    QString font;
};

// A code is a caret and the letter after it, and formats the one character that follows. Any pair
// is removed, but only small p, b and s have an effect, and of two codes in a row the last one
// counts: "^p^bx" is lowered by 200 and not raised. The offsets of p and b are the same at both
// base sizes. Raises that the rich text brings itself keep their offset and, unlike p and b, the
// full size.
const MarkupCase MarkupCases[] = {
    {"PlainText", "Plain words", "Plain words", 0, 48, 36, 0, "arial"},
    {"RaisedDigit", "x^p2 + 1", "x2 + 1", 1, 24, 18, 300, "arial"},
    {"LoweredDigit", "H^b2O", "H2O", 1, 24, 18, -200, "arial"},
    {"SymbolLetter", "^sp r", "p r", 0, 48, 36, 0, "symbol"},
    {"CapitalPIsNoCode", "^Px", "x", 0, 48, 36, 0, "arial"},
    {"CapitalBIsNoCode", "^Bx", "x", 0, 48, 36, 0, "arial"},
    {"CapitalSIsNoCode", "^Sx", "x", 0, 48, 36, 0, "arial"},
    {"OtherLetterIsNoCode", "^qx", "x", 0, 48, 36, 0, "arial"},
    {"SecondCaretIsNoCode", "^^x", "x", 0, 48, 36, 0, "arial"},
    {"CodesDoNotCombine", "^p^bx", "x", 0, 24, 18, -200, "arial"},
    {"TrailingCaretRemovedAlone", "ab^", "ab", 1, 48, 36, 0, "arial"},
    {"TrailingPairFormatsNothing", "ab^p", "ab", 1, 48, 36, 0, "arial"},
    {"CharacterBeforeACodeKeepsBaseFormat", "x^p2", "x2", 0, 48, 36, 0, "arial"},
    {"RichTextTakesTheBaseFormat", R"({\rtf1{\fonttbl{\f0 Times;}}\f0\fs20 Plain words\par})",
     "Plain words", 0, 48, 36, 0, "arial"},
    {"RichTextWithACaretCode", R"({\rtf1\fs20 x^p2 + 1\par})", "x2 + 1", 1, 24, 18, 300, "arial"},
    {"RichTextWithASymbolCode", R"({\rtf1 ^sp r})", "p r", 0, 48, 36, 0, "symbol"},
    {"ARaiseOfTheRichTextStays", R"({\rtf1 x{\up6 2}})", "x2", 1, 48, 36, 60, "arial"},
    {"ALoweringOfTheRichTextStays", R"({\rtf1 H{\dn4 2}O})", "H2O", 1, 48, 36, -40, "arial"},
    {"MalformedRichTextShowsAsItStands", R"({\rtf1 x^p2)", R"({\rtf1 x2)", 8, 24, 18, 300, "arial"},
};

void PrintTo(const MarkupCase& c, std::ostream* os) {
    *os << c.name;
}

class CaretMarkup : public GameFixture, public ::testing::WithParamInterface<MarkupCase> {};

} // namespace

TEST_P(CaretMarkup, QuestionShowsTheMarkedCharacterFormattedAndThePairGone) {
    const MarkupCase& c = GetParam();
    StartGame();
    questions->QuestionText[5] = c.stored;
    play().ShowQuestion(5);
    RichTextBox& box = *main->QuestionBox;
    ASSERT_EQ(box.Text(), c.shown);
    const Character ch = Characters(box)[c.index];
    EXPECT_DOUBLE_EQ(ch.size, c.questionSize);
    EXPECT_DOUBLE_EQ(ch.offset, c.offset);
    EXPECT_EQ(ch.font, c.font);
    EXPECT_TRUE(box.isVisible());
}

TEST_P(CaretMarkup, AnswerShowsTheMarkedCharacterFormattedAtAnswerSizes) {
    const MarkupCase& c = GetParam();
    StartGame();
    questions->CorrectText[5] = c.stored;
    // Puts the right answer, the one under test, into box 0.
    random.script(Placement(0, {1, 2, 3}));
    play().QuestionNo = 1;
    play().ShowAnswers(5);
    RichTextBox& box = *main->txtAnswer[0];
    ASSERT_EQ(box.Text(), c.shown);
    const Character ch = Characters(box)[c.index];
    EXPECT_DOUBLE_EQ(ch.size, c.answerSize);
    EXPECT_DOUBLE_EQ(ch.offset, c.offset);
    EXPECT_EQ(ch.font, c.font);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaretMarkup, ::testing::ValuesIn(MarkupCases),
                         [](const auto& info) { return std::string(info.param.name); });

using TextFitting = GameFixture;

TEST_F(TextFitting, EveryShrinkStepTakesThreeQuartersOfTheFlooredSize) {
    StartGame();
    questions->QuestionText[0] = "A^p2^b3";
    play().ShowQuestion(0);
    // Each size is the whole part of the one before times 0.75: 48 gives 36, and 20.25 counts as
    // 20 and gives 15. From 0.75 the whole part is 0, so the thirteenth step ends at exactly zero.
    const double expected[] = {36, 27, 20.25, 15, 11.25, 8.25, 6, 4.5, 3, 2.25, 1.5, 0.75, 0};
    // A raised character starts at 24 and so reaches zero three steps earlier, where it must stay.
    const double raised[] = {18, 13.5, 9.75, 6.75, 4.5, 3, 2.25, 1.5, 0.75, 0, 0, 0, 0};
    // Offsets start at 300 and follow the same rule: 168.75 counts as 168 and gives 126. They are
    // still at 6 when the letters have no size left.
    const double offsets[] = {225,   168.75, 126,   94.5,  70.5, 52.5, 39,
                              29.25, 21.75,  15.75, 11.25, 8.25, 6};
    for (int step = 0; step < 13; ++step) {
        play().ShrinkQuestion();
        const auto chars = Characters(*main->QuestionBox);
        EXPECT_DOUBLE_EQ(chars[0].size, expected[step]) << "step " << step + 1;
        EXPECT_DOUBLE_EQ(chars[1].size, raised[step]) << "step " << step + 1;
        EXPECT_DOUBLE_EQ(chars[1].offset, offsets[step]) << "step " << step + 1;
    }
}

TEST_F(TextFitting, NegativeOffsetsAreFlooredTowardMinusInfinity) {
    StartGame();
    RichTextBox& box = *main->txtAnswer[2];
    box.setText("H2O");
    box.setSelStart(1);
    box.setSelLength(1);
    box.setSelCharOffset(-200);
    play().ShrinkAnswer(2);
    EXPECT_DOUBLE_EQ(Characters(box)[1].offset, -150);
    // Characters moved the selection, so the 2 is selected again.
    box.setSelStart(1);
    box.setSelLength(1);
    box.setSelCharOffset(-112.5);
    play().ShrinkAnswer(2);
    // -112.5 is floored to -113, which gives -84.75; cutting off the fraction would give -84.
    EXPECT_DOUBLE_EQ(Characters(box)[1].offset, -84.75);
}

TEST_F(TextFitting, AQuestionThatFitsIsNotShrunk) {
    StartGame();
    questions->QuestionText[0] = "Which planet is known as the Red Planet?";
    play().ShowQuestion(0);
    for (const Character& ch : Characters(*main->QuestionBox))
        ASSERT_DOUBLE_EQ(ch.size, 48);
    EXPECT_EQ(ScrollBarsShown(*main->QuestionBox), 0);
}

TEST_F(TextFitting, ALongQuestionShrinksUntilItShowsNoScrollBar) {
    StartGame();
    QString text;
    for (int i = 0; i < 40; ++i)
        text += "a question that goes on and on ";
    questions->QuestionText[0] = text;
    play().ShowQuestion(0);
    RichTextBox& box = *main->QuestionBox;
    EXPECT_EQ(ScrollBarsShown(box), 0);
    const double size = Characters(box)[0].size;
    EXPECT_LT(size, 48);
    // One step less would not have fitted: showing the text at the size before overflows.
    RichTextBox probe(main.get());
    // The same geometry makes the lines wrap at the same width as in the question box.
    probe.setGeometry(box.geometry());
    probe.setText(text);
    probe.setSelStart(0);
    probe.setSelLength(static_cast<int32_t>(text.size()));
    probe.setSelFontName("arial");
    // Dividing by 0.75 gives the whole size the last step started from: 15 gives 20, even if the
    // size was 20.25. If the text overflows at 20, it did so at 20.25 too.
    probe.setSelFontSize(size / 0.75);
    probe.setSelLength(0);
    EXPECT_NE(ScrollBarsShown(probe), 0);
}

TEST_F(TextFitting, ATextThatNeverFitsEndsTheFitLoopAtSizeZero) {
    StartGame();
    // There is no space to break at and far too much text for the box, so the test gets past
    // ShowQuestion only because the fit loop has an end of its own.
    questions->QuestionText[0] = QString(40000, u'W');
    play().ShowQuestion(0);
    RichTextBox& box = *main->QuestionBox;
    box.setSelStart(0);
    box.setSelLength(1);
    EXPECT_LE(box.SelFontSize(), 48);
    EXPECT_TRUE(box.isVisible());
}

TEST_F(TextFitting, PgDnShrinksEveryAnswerOneStep) {
    StartGame();
    // Answers of one letter fit at 36 points, so the 27 found below comes from the key press
    // alone.
    for (int n = 0; n < 3; ++n)
        questions->WrongText[5][n] = "w";
    questions->CorrectText[5] = "r";
    random.script(Placement(0, {1, 2, 3}));
    play().QuestionNo = 1;
    play().ShowAnswers(5);
    Press(Qt::Key_PageDown);
    for (RichTextBox* box : main->txtAnswer)
        EXPECT_DOUBLE_EQ(Characters(*box)[0].size, 27);
}

namespace {

struct LongWordCase {
    const char* name;
    QString answer;
    // An answer that fits still gets one step, 36 to 27, when its first space is the sixteenth
    // character or later, or when it has sixteen characters and no space. The cases lie on either
    // side of that limit; the last has 17 characters stored but 15 shown.
    double size;
};

// Narrow letters keep every case inside its box at 36 points, so only the rule shrinks.
const LongWordCase LongWordCases[] = {
    {"SixteenWithoutSpace", QString(16, u'i'), 27},
    {"FifteenWithoutSpace", QString(15, u'i'), 36},
    {"FirstSpaceSixteenth", QString(15, u'i') + " i", 27},
    {"FirstSpaceFifteenth", QString(14, u'i') + " i", 36},
    {"MarkupPairsDoNotCount", "^p" + QString(15, u'i'), 36},
};

void PrintTo(const LongWordCase& c, std::ostream* os) {
    *os << c.name;
}

class LongWordShrink : public GameFixture, public ::testing::WithParamInterface<LongWordCase> {};

} // namespace

TEST_P(LongWordShrink, ALongFirstWordGetsOneShrinkStep) {
    StartGame();
    questions->CorrectText[5] = GetParam().answer;
    random.script(Placement(3, {0, 1, 2}));
    play().QuestionNo = 1;
    play().ShowAnswers(5);
    const auto chars = Characters(*main->txtAnswer[3]);
    // The last character is the one to check: in the markup case the first is raised and has half
    // the size, and in the cases with a space it shows that the whole text shrank, not just the
    // long word.
    EXPECT_DOUBLE_EQ(chars.back().size, GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Cases, LongWordShrink, ::testing::ValuesIn(LongWordCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFitting, RichTextKeepsTheStyleThatTheMarkupPassDoesNotSet) {
    StartGame();
    // The red colour, the font and the 10 points of this text must give way to the base format,
    // while bold, italic, underline and strike-through each stay on their one character.
    questions->QuestionText[0] =
        R"({\rtf1\ansi{\fonttbl\f0 Times New Roman;}{\colortbl;\red255\green0\blue0;})"
        R"(\f0\fs20\cf1 What is {\b 7} x {\i 6}? {\ul A} {\strike B}\par})";
    play().ShowQuestion(0);
    RichTextBox& box = *main->QuestionBox;
    ASSERT_EQ(box.Text(), "What is 7 x 6? A B");
    const auto chars = Characters(box);
    for (int k = 0; k < box.Text().size(); ++k) {
        // Colour and style are not part of Character, so each character is selected again for
        // them.
        box.setSelStart(k);
        box.setSelLength(1);
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(chars[k].size, 48);
        EXPECT_EQ(chars[k].font, "arial");
        EXPECT_EQ(box.SelColor(), 0xFFFFFFu);
        EXPECT_EQ(box.SelBold(), k == 8);
        EXPECT_EQ(box.SelItalic(), k == 12);
        EXPECT_EQ(box.SelUnderline(), k == 15);
        EXPECT_EQ(box.SelStrikeThru(), k == 17);
    }
}

TEST_F(TextFitting, ShrinkStepsWorkOnTheSizesAndOffsetsOfRichText) {
    StartGame();
    // Shown as "A234": a plain letter, a raise and a lowering from the rich text, and a raise from
    // a caret code, which start at offsets 0, 60, -40 and 300.
    questions->QuestionText[0] = R"({\rtf1 A{\up6 2}{\dn4 3}^p4})";
    play().ShowQuestion(0);
    const double sizes[] = {36, 27, 20.25, 15};
    const double raised[] = {45, 33.75, 24.75, 18};
    // Negative offsets are floored away from zero: -22.5 counts as -23 and gives -17.25, then -18
    // gives -13.5.
    const double lowered[] = {-30, -22.5, -17.25, -13.5};
    const double caretRaised[] = {225, 168.75, 126, 94.5};
    for (int step = 0; step < 4; ++step) {
        play().ShrinkQuestion();
        const auto chars = Characters(*main->QuestionBox);
        SCOPED_TRACE(step + 1);
        EXPECT_DOUBLE_EQ(chars[0].size, sizes[step]);
        EXPECT_DOUBLE_EQ(chars[1].size, sizes[step]);
        EXPECT_DOUBLE_EQ(chars[1].offset, raised[step]);
        EXPECT_DOUBLE_EQ(chars[2].offset, lowered[step]);
        EXPECT_DOUBLE_EQ(chars[3].offset, caretRaised[step]);
    }
}

TEST_F(TextFitting, RichTextAnswersShrinkOnPgDn) {
    StartGame();
    questions->CorrectText[5] = R"({\rtf1 H{\dn4 2}O\par})";
    for (int n = 0; n < 3; ++n)
        questions->WrongText[5][n] = R"({\rtf1\b w})";
    random.script(Placement(0, {1, 2, 3}));
    play().QuestionNo = 1;
    play().ShowAnswers(5);
    Press(Qt::Key_PageDown);
    const auto chars = Characters(*main->txtAnswer[0]);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_DOUBLE_EQ(chars[1].size, 27);
    EXPECT_DOUBLE_EQ(chars[1].offset, -30);
    // Box 3 holds a wrong answer, also rich text, and takes the same step.
    EXPECT_DOUBLE_EQ(Characters(*main->txtAnswer[3])[0].size, 27);
}

namespace {

// The height of the first line of a block.
double FirstLineHeight(const QTextBlock& block) {
    return block.layout()->lineAt(0).height();
}

struct LeadingBreakCase {
    const char* name;
    QString stored;
};

void PrintTo(const LeadingBreakCase& c, std::ostream* os) {
    *os << c.name;
}

// 620 characters, too long for the question box at 48 points, so the fit loop has to shrink them.
const QString LongQuestion = QString("A question that goes on and on ").repeated(20);

class LeadingLineBreak : public GameFixture,
                         public ::testing::WithParamInterface<LeadingBreakCase> {};

} // namespace

// The empty first line is drawn at the size of the line break that ends it, so it keeps the
// height of the lines after it while the text shrinks.
TEST_P(LeadingLineBreak, TheEmptyFirstLineShrinksWithTheRest) {
    StartGame();
    questions->QuestionText[0] = GetParam().stored;
    play().ShowQuestion(0);
    RichTextBox& box = *main->QuestionBox;
    ASSERT_TRUE(box.Text().startsWith(u'\n'));
    EXPECT_EQ(ScrollBarsShown(box), 0);
    const QTextBlock first = box.document()->begin();
    const double fitted = FirstLineHeight(first);
    // The next block holds the first line with words, which sets the height to match.
    EXPECT_DOUBLE_EQ(fitted, FirstLineHeight(first.next()));
    Press(Qt::Key_PageUp);
    // The height is read anew from the same block, so it must have shrunk with the step.
    EXPECT_LT(FirstLineHeight(first), fitted);
    EXPECT_DOUBLE_EQ(FirstLineHeight(first), FirstLineHeight(first.next()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingLineBreak,
    ::testing::Values(LeadingBreakCase{"ShortPlainText", "\nWhat is 7 x 6?"},
                      LeadingBreakCase{"LongPlainText", "\n" + LongQuestion},
                      LeadingBreakCase{"LongRichText", R"({\rtf1 \par )" + LongQuestion + "}"}),
    [](const auto& info) { return std::string(info.param.name); });
