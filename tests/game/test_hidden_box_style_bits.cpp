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

// Texts of the kinds the game is given: short and long words (the longest wider than any box
// at the first sizes), line breaks and empty lines, caret codes, now and then a text of well
// over a thousand characters in many lines, an RTF document or nothing at all.
QString RandomText(std::mt19937& random, int longest) {
    static const QStringList Words = {"the",
                                      "river",
                                      "flows",
                                      "through",
                                      "countries",
                                      "on",
                                      "its",
                                      "way",
                                      "to",
                                      "sea",
                                      "which",
                                      "of",
                                      "these",
                                      "a",
                                      "number",
                                      "x^p2",
                                      "H^b2O",
                                      "^sp",
                                      "^^",
                                      "^q",
                                      "e=mc^p2",
                                      "^p^bx",
                                      "W",
                                      "mmmm",
                                      "iiiiiiiiiiiiiiii",
                                      "WWWWWWWWWWWWWW",
                                      "Pneumonoultramicroscopicsilicovolcanoconiosis",
                                      "\u00e9t\u00e9",
                                      "question?"};
    const int kind = static_cast<int>(random() % 20);
    if (kind == 0)
        return QString();
    const int length =
        static_cast<int>(random() % static_cast<unsigned>(kind == 1 ? 1600 : longest));
    QString text;
    while (text.size() < length) {
        text += Words[static_cast<qsizetype>(random() % Words.size())];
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
    for (int n = 0; n < 120; ++n) {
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

INSTANTIATE_TEST_SUITE_P(GameBoxes, HiddenBoxStyleBits,
                         testing::Values(BoxKind{"Question",
                                                 QRect(32, 0, 802, 425),
                                                 {0xFFFFFF, QStringLiteral("arial"), 48, 24, false},
                                                 500},
                                         BoxKind{"Answer",
                                                 QRect(472, 440, 361, 153),
                                                 {0xFFFFFF, QStringLiteral("arial"), 36,
                                                  std::nullopt, true},
                                                 120}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
