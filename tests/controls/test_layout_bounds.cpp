#include "BoxFixture.h"
#include "LayoutBounds.h"
#include "RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

// The width the box's vertical scroll bar takes, and the heights of the game's boxes.
constexpr qreal kBar = 14;
constexpr int kHeights[] = {425, 153};

// A copy of the box's document, formats and all, that nothing but the test lays out: the box
// itself lays its document out again whenever its scroll bars come or go.
std::unique_ptr<QTextDocument> CopyOf(RichTextBox& box) {
    box.Refresh(); // the values set go into the document
    std::unique_ptr<QTextDocument> copy(box.document()->clone());
    copy->setDefaultFont(box.document()->defaultFont());
    copy->setDefaultTextOption(box.document()->defaultTextOption());
    copy->documentLayout()->setPaintDevice(box.viewport());
    return copy;
}

qreal LaidOutHeight(QTextDocument& document, qreal pageWidth) {
    document.setPageSize(QSizeF(pageWidth, -1));
    return document.documentLayout()->documentSize().height();
}

// The document's size in whole pixels, as the scroll bars take it.
QSize LaidOutSize(QTextDocument& document, qreal pageWidth) {
    document.setPageSize(QSizeF(pageWidth, -1));
    return document.documentLayout()->documentSize().toSize();
}

QString RandomWords(std::mt19937& random) {
    static const QStringList Words = {
        "a",     "to",        "the",  "sea",       "river",
        "flows", "W",         "mmmm", "iiii",      "which",
        "of",    "question?", "été",  "countries", "Pneumonoultramicroscopicsilicovolcanoconiosis"};
    QString text;
    for (unsigned n = 1 + random() % 150; n > 0; --n) {
        text += Words[static_cast<qsizetype>(random() % Words.size())];
        const unsigned gap = random() % 12;
        text += gap == 0 ? "\n" : gap == 1 ? "  " : " ";
    }
    return text;
}

// Runs `check` on seeded random texts in one format at the game's sizes, from the first down to
// tiny ones, each with a page width and a box height.
template <typename Check> void ForRandomTexts(unsigned seed, Check check) {
    std::mt19937 random(seed);
    const double sizes[] = {48, 36, 27, 20.25, 15, 11.25, 8.25, 6, 3, 0.75};
    for (int n = 0; n < 600; ++n) {
        RichTextBox box;
        box.setText(RandomWords(random));
        giveBaseFormat(box, sizes[random() % std::size(sizes)]);
        const std::unique_ptr<QTextDocument> copy = CopyOf(box);
        const qreal width = 200 + random() % 700;
        const int height = kHeights[random() % std::size(kHeights)];
        SCOPED_TRACE(box.Text().left(100).toStdString() + " width " + std::to_string(width));
        check(*copy, width, height);
    }
}

// Whenever a bound says how the text stands at the other width, laying it out there agrees.
TEST(LayoutBounds, WhatTheyTellHoldsWhenTheTextIsLaidOutAtTheOtherWidth) {
    int toldTaller = 0;
    int toldWithin = 0;
    ForRandomTexts(7, [&](QTextDocument& document, qreal width, int height) {
        LaidOutHeight(document, width - kBar);
        if (StaysTallerWhenWider(document, width, height)) {
            ++toldTaller;
            EXPECT_GT(LaidOutSize(document, width).height(), height);
        }
        LaidOutHeight(document, width);
        if (StaysWithinWhenNarrower(document, width - kBar, height)) {
            ++toldWithin;
            const QSize narrower = LaidOutSize(document, width - kBar);
            EXPECT_LE(narrower.height(), height);
            EXPECT_LE(narrower.width(), width - kBar) << "a word runs past its line";
        }
    });
    // The bounds tell something for many of the texts, or the checks above check little.
    EXPECT_GT(toldTaller, 60);
    EXPECT_GT(toldWithin, 60);
}

// Whenever the words alone tell that a text overflows, laying it out agrees, and no word runs
// past its line.
TEST(LayoutBounds, WhatTheWordsAloneTellHoldsWhenTheTextIsLaidOut) {
    int told = 0;
    ForRandomTexts(8, [&](QTextDocument& document, qreal width, int height) {
        if (StaysTallerThan(document, {width}, height)) {
            ++told;
            const QSize laidOut = LaidOutSize(document, width);
            EXPECT_GT(laidOut.height(), height);
            EXPECT_LE(laidOut.width(), width) << "a word runs past its line";
        }
    });
    EXPECT_GT(told, 60);
}

struct UntoldCase {
    const char* name;
    QString text;
    double points;
    bool lowerBoundHolds = false; // the least height holds for this text, and may be told
};

void PrintTo(const UntoldCase& c, std::ostream* os) {
    *os << c.name;
}

class TextsTheBoundsCannotTell : public testing::TestWithParam<UntoldCase> {};

// A long text that plainly overflows the box at either width, yet each time for a reason that
// the lines' widths and heights alone do not settle (right-to-left lines only hide where their
// words are, which the least height does not need).
TEST_P(TextsTheBoundsCannotTell, TellNothing) {
    const UntoldCase& c = GetParam();
    RichTextBox box;
    box.setText(c.text.repeated(12));
    giveBaseFormat(box, c.points);
    if (QString(c.name) == "TwoFormats")
        formatCharacter(box, 3, [](RichTextBox& b) { b.setSelFontSize(24); });
    const std::unique_ptr<QTextDocument> copy = CopyOf(box);
    QTextDocument& document = *copy;
    LaidOutHeight(document, 331);
    if (!c.lowerBoundHolds) {
        EXPECT_FALSE(StaysTallerWhenWider(document, 345, 153));
    }
    LaidOutHeight(document, 345);
    EXPECT_FALSE(StaysWithinWhenNarrower(document, 331, 100000));
    if (!c.lowerBoundHolds) {
        EXPECT_FALSE(StaysTallerThan(document, {345}, 153));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextsTheBoundsCannotTell,
    testing::Values(
        UntoldCase{"TwoFormats", "which of these rivers flows ", 20},
        UntoldCase{"ATab", "which of\tthese rivers flows ", 20},
        UntoldCase{"ASoftHyphen", "which of these riv\u00ADers flows ", 20},
        UntoldCase{"ACharacterTheFontLacks", "which of these \u6CB3 flows ", 20},
        UntoldCase{"RightToLeft", "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD ", 20, true},
        // Qt widens the line that a word overflows to the word; the page width still holds.
        UntoldCase{"AWordWiderThanTheBox",
                   "\u00E9t\u00E9 these these Pneumonoultramicroscopicsilicovolcanoconiosis ", 36}),
    [](const testing::TestParamInfo<UntoldCase>& info) { return info.param.name; });

} // namespace
