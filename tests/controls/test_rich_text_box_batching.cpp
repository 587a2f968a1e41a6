/*
 * Checks that a RichTextBox gathers format changes made through its Sel members and hands them to
 * its document as one change. The tests set a text, start counting, walk over the characters and
 * then close the batch, either through the event loop or through a call that needs the layout.
 */
#include "BoxFixture.h"
#include "RichTextBox.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Counts how often the document reports a change, which is what makes it lay out again.
struct ChangeCount {
    explicit ChangeCount(RichTextBox& box) : spy(box.document(), &QTextDocument::contentsChanged) {}
    qsizetype operator()() const { return spy.count(); }
    QSignalSpy spy;
};

void walkEveryCharacter(RichTextBox& box) {
    for (int k = 0; k < box.Text().size(); ++k)
        formatCharacter(box, k, [](RichTextBox& b) {
            // Reads the size back while the batch is open, so a read must neither close the batch
            // nor miss pending values.
            b.setSelFontSize(b.SelFontSize() * 0.75);
            b.setSelCharOffset(100);
        });
}

TEST(RichTextBoxBatching, AWalkIsOneChangeClosedByTheEventLoop) {
    RichTextBox box;
    box.resize(kQuestionBoxSize);
    box.setText("Which of these is a prime number?");
    // Made after setText so that the text's own change is not counted.
    ChangeCount changes(box);
    walkEveryCharacter(box);
    EXPECT_EQ(changes(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes(), 1);
}

using CloseBatch = void (*)(RichTextBox&);

class BatchClosedBefore : public testing::TestWithParam<CloseBatch> {};

TEST_P(BatchClosedBefore, AnythingThatNeedsTheLayout) {
    RichTextBox box;
    box.resize(kQuestionBoxSize);
    box.setText("Which of these is a prime number?");
    ChangeCount changes(box);
    walkEveryCharacter(box);
    // No events are processed between the walk and the count, so the closing call itself has to
    // deliver the change.
    GetParam()(box);
    EXPECT_EQ(changes(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Closers, BatchClosedBefore,
    testing::Values([](RichTextBox& box) { GetWindowLongA(box.hwnd(), GWL_STYLE); },
                    [](RichTextBox& box) { box.Refresh(); },
                    [](RichTextBox& box) { box.setVisible(true); },
                    [](RichTextBox& box) { box.show(); }));

} // namespace
