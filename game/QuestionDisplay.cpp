// The question on screen, and the shrink steps that keep question and answer texts in their
// boxes.
#include "CaretMarkup.h"
#include "Colours.h"
#include "Main.h"
#include "PlayMain.h"
#include "QuestionsAccess.h"
#include "RichTextBox.h"

namespace {

const CaretMarkupParameters QuestionMarkup{ColourText, QStringLiteral("arial"), 48, 24, false};

} // namespace

// `position` indexes the question list directly, so it must be in range. The cue is opened and
// wound back even with the sound off; only "play" is held back.
void PlayMain::ShowQuestion(int16_t position) {
    MMControl& cue = *main_.sndNew;
    cue.setCommand(QStringLiteral("open"));
    cue.setCommand(QStringLiteral("prev"));
    if (SoundOff != 1)
        cue.setCommand(QStringLiteral("play"));

    RichTextBox& box = *main_.QuestionBox;
    // Hidden until the shrinking is over, so the steps are not seen.
    box.setVisible(false);
    box.setTextRTF(services_.questions.QuestionText[position]);
    ApplyCaretMarkup(box, QuestionMarkup);
    box.setSelLength(0);
    box.Refresh();
    // Ends the loop even if a scroll bar stays at every size.
    const int bound = ShrinkStepsToZero(QuestionMarkup.baseSize);
    for (int steps = 0; ScrollBarsShown(box) != 0 && steps < bound; ++steps)
        ShrinkQuestion();
    box.setVisible(true);
}

void PlayMain::ShrinkQuestion() {
    ShrinkStep(*main_.QuestionBox);
    main_.QuestionBox->Refresh();
}

// `index` runs from 0 to 3; unlike ShrinkQuestion, this does not repaint the box.
void PlayMain::ShrinkAnswer(int16_t index) {
    ShrinkStep(*main_.txtAnswer[index]);
}
