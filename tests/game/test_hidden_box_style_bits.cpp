// The style bits that a hidden box answers while the game fits its text, against a box that is
// shown and laid out in full and is told the same: over many random texts, at every shrink step
// from the first size down to nothing.
#include "CaretMarkup.h"
#include "RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <random>

namespace {

// Texts of the kinds the game is given: short words and words wider than a box, line breaks
// and empty lines, now and then a text of one to three thousand characters in many lines, an
// RTF document or nothing at all; half of them with caret codes, some full of long words, some
// a few words and a long one.
QString RandomText(std::mt19937& random, int longest) {
    static const QStringList Words = {"the",   "river", "flows",         "through",  "countries",
                                      "on",    "its",   "way",           "to",       "sea",
                                      "which", "of",    "these",         "a",        "number",
                                      "W",     "mmmm",  "\u00e9t\u00e9", "question?"};
    static const QStringList CaretCodes = {"x^p2", "H^b2O", "^sp", "^^", "^q", "e=mc^p2", "^p^bx"};
    static const QStringList LongWords = {"iiiiiiiiiiiiiiii", "WWWWWWWWWWWWWW",
                                          "Pneumonoultramicroscopicsilicovolcanoconiosis"};
    const int kind = static_cast<int>(random() % 20);
    if (kind == 0)
        return QString();
    if (kind == 3 || kind == 4) {
        QStringList few;
        for (unsigned n = 1 + random() % 5; n > 0; --n)
            few += Words[static_cast<qsizetype>(random() % Words.size())];
        few.insert(static_cast<qsizetype>(random() % (few.size() + 1)),
                   LongWords[static_cast<qsizetype>(random() % LongWords.size())]);
        return few.join(u' ');
    }
    const int length = kind == 1 ? 1000 + static_cast<int>(random() % 2000)
                                 : static_cast<int>(random() % static_cast<unsigned>(longest));
    // One word in so many is a long one: rarely in the longest texts, often in some others.
    const unsigned longWords = kind == 1 ? 200 : kind <= 5 ? 3 : 12;
    const bool carets = kind % 2 == 0;
    QString text;
    while (text.size() < length) {
        const unsigned pick = random() % 240;
        const QStringList& words = pick % longWords == 0 ? LongWords
                                   : carets && pick < 40 ? CaretCodes
                                                         : Words;
        text += words[static_cast<qsizetype>(random() % words.size())];
        const unsigned gap = random() % 16;
        text += gap == 0 ? "\n" : gap == 1 ? "\n\n" : " ";
    }
    if (kind == 2)
        return R"({\rtf1{\fonttbl{\f0 Times;}}\f0\fs30 )" + text.replace("\n", "\\par ") + "}";
    return text;
}

// The scroll bars of a shown box once all it was told is laid out, its lazy layout and the
// size it reports later included.
int32_t StyleShownBy(RichTextBox& box) {
    box.Refresh();
    box.document()->documentLayout()->documentSize();
    QCoreApplication::processEvents();
    return (box.verticalScrollBar()->isVisible() ? WS_VSCROLL : 0) |
           (box.horizontalScrollBar()->isVisible() ? WS_HSCROLL : 0);
}

int32_t StyleOf(RichTextBox& box) {
    return GetWindowLongA(box.hwnd(), GWL_STYLE);
}

struct BoxKind {
    const char* name;
    QRect place;
    CaretMarkupParameters markup;
    int longest; // characters
};

void PrintTo(const BoxKind& kind, std::ostream* os) {
    *os << kind.name;
}

class HiddenBoxStyleBits : public testing::TestWithParam<BoxKind> {};

// The hidden box goes through its texts as the game's box does, one after the other, so that
// what a text leaves behind (scroll bars included) meets the next one.
TEST_P(HiddenBoxStyleBits, AreThoseOfAShownBoxAtEveryStepOfManyRandomTexts) {
    const BoxKind& kind = GetParam();
    QWidget board;
    board.resize(1024, 768);
    RichTextBox hidden(&board);
    hidden.setGeometry(kind.place);
    board.show();
    RichTextBox shown;
    shown.resize(kind.place.size());
    shown.show();
    QCoreApplication::processEvents();

    std::mt19937 random(20261221);
    const int lastStep = ShrinkStepsToZero(kind.markup.baseSize);
    for (int n = 0; n < 200; ++n) {
        const QString text = RandomText(random, kind.longest);
        SCOPED_TRACE("text " + std::to_string(n) + ": " + text.left(120).toStdString());
        // The answers are loaded while they show, the question once hidden.
        const bool loadShown = random() % 2 == 0;
        if (loadShown)
            hidden.setTextRTF(text);
        hidden.setVisible(false);
        if (!loadShown)
            hidden.setTextRTF(text);
        shown.setTextRTF(text);
        for (RichTextBox* box : {&hidden, &shown}) {
            ApplyCaretMarkup(*box, kind.markup);
            box->setSelLength(0);
        }
        int32_t style = 0;
        for (int step = 0; step <= lastStep; ++step) {
            style = StyleOf(hidden);
            ASSERT_EQ(style, StyleShownBy(shown)) << "after " << step << " shrink steps";
            // Some texts stay at the size that fits, the others shrink on to nothing.
            if (style == 0 && n % 3 != 0)
                break;
            ShrinkStep(hidden);
            ShrinkStep(shown);
        }
        hidden.setVisible(true);
        EXPECT_EQ(StyleShownBy(hidden), style) << "once shown";
    }
}

const CaretMarkupParameters QuestionMarkup{0xFFFFFF, QStringLiteral("arial"), 48, 24, false};
const CaretMarkupParameters AnswerMarkup{0xFFFFFF, QStringLiteral("arial"), 36, std::nullopt, true};

// The game's boxes: the question, and the answers of either width.
INSTANTIATE_TEST_SUITE_P(
    GameBoxes, HiddenBoxStyleBits,
    testing::Values(BoxKind{"Question", QRect(32, 0, 802, 425), QuestionMarkup, 500},
                    BoxKind{"NarrowAnswer", QRect(64, 440, 345, 153), AnswerMarkup, 120},
                    BoxKind{"WideAnswer", QRect(472, 440, 361, 153), AnswerMarkup, 120}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
