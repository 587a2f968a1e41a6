// The four answers of a question, the right one in a box drawn at random.
#include "CaretMarkup.h"
#include "Colours.h"
#include "Main.h"
#include "PlayMain.h"
#include "QuestionsAccess.h"
#include "RandomSource.h"
#include "RichTextBox.h"

#include <QLabel>

namespace {

// "^p" and "^b" take half the character's current size; after "^p" the selection goes back
// to the start.
const CaretMarkupParameters AnswerMarkup{ColourText, QStringLiteral("arial"), 36, std::nullopt,
                                         true};
// A first word longer than this gets one shrink step before the fit loop.
constexpr qsizetype LongWord = 15;

bool HasLongFirstWord(const QString& text) {
    const qsizetype space = text.indexOf(u' ') + 1; // 1-based, 0 without a space
    return space > LongWord || (space == 0 && text.size() > LongWord);
}

} // namespace

int16_t PlayMain::DrawBox() {
    return static_cast<int16_t>(4 * services_.random.Rnd());
}

void PlayMain::ShowAnswers(int16_t position) {
    const QuestionsAccess& questions = services_.questions;
    CorrectSlot = DrawBox();
    unsigned taken = 1u << CorrectSlot;
    main_.txtAnswer[CorrectSlot]->setTextRTF(questions.CorrectText[position]);
    for (int n = 0; n < 3; ++n) {
        int16_t k = DrawBox();
        while (taken & (1u << k))
            k = DrawBox();
        taken |= 1u << k;
        main_.txtAnswer[k]->setTextRTF(questions.WrongText[position][n]);
    }

    const int bound = ShrinkStepsToZero(AnswerMarkup.baseSize);
    for (int16_t i = 0; i < 4; ++i) {
        RichTextBox& box = *main_.txtAnswer[i];
        box.setVisible(false);
        ApplyCaretMarkup(box, AnswerMarkup);
        if (HasLongFirstWord(box.Text()))
            ShrinkAnswer(i);
        box.setSelLength(0);
        for (int steps = 0; ScrollBarsShown(box) != 0 && steps < bound; ++steps)
            ShrinkAnswer(i);
        box.setVisible(true);
    }

    std::array<QLabel*, 4>& column = main_.Column(QuestionNo);
    column[0]->setVisible(false);
    column[1]->setVisible(true);
}
