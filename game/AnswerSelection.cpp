// Selecting, locking and revealing an answer, with the box colours and the progress columns.
#include "Colours.h"
#include "GameState.h"
#include "Main.h"
#include "PlayMain.h"
#include "RandomSource.h"
#include "RichTextBox.h"

#include <QLabel>

namespace {

constexpr int Waiting = 0;
constexpr int InPlay = 1;
constexpr int Right = 2;
constexpr int Lost = 3;

} // namespace

void PlayMain::SelectAnswer(int16_t n) {
    if (n >= 1 && n <= 4) {
        for (RichTextBox* box : main_.txtAnswer)
            box->setBackColor(ColourIdle);
        main_.txtAnswer[n - 1]->setBackColor(ColourSelected);
        SelectedAnswer = n;
    } else if (n >= 5 && n <= 8) {
        RichTextBox& box = *main_.txtAnswer[n - 5];
        box.setBackColor(ColourLocked);
        BlackText(box);
        GameState = AnswerLocked;
    }
}

void PlayMain::RevealAnswer() {
    GameState = static_cast<int16_t>(GameState - AnswerLocked);
    const float r = services_.random.Rnd();
    if (static_cast<int>(20.0 * static_cast<double>(r)) == 5)
        SoundCue(*main_.sndFinal);

    RichTextBox& right = *main_.txtAnswer[CorrectSlot];
    if (GameState & RevealOnly) {
        GameState |= GameOver;
        right.setBackColor(ColourRight);
        BlackText(right);
        return;
    }
    if (CorrectSlot == SelectedAnswer - 1) {
        GameState |= ReadyForNext;
        right.setBackColor(ColourRight);
        TurnColumn(QuestionNo, InPlay, Right);
        return;
    }
    GameState |= GameOver;
    right.setBackColor(ColourRight);
    main_.txtAnswer[SelectedAnswer - 1]->setBackColor(ColourWrong);
    // A wrong answer loses the current column and the later ones; at the third question the
    // second column turns from right to lost as well.
    switch (QuestionNo) {
    case 1:
        TurnColumn(1, InPlay, Lost);
        TurnColumn(2, Waiting, Lost);
        TurnColumn(3, Waiting, Lost);
        break;
    case 2:
        TurnColumn(2, InPlay, Lost);
        TurnColumn(3, Waiting, Lost);
        break;
    case 3:
        TurnColumn(2, Right, Lost);
        TurnColumn(3, InPlay, Lost);
        break;
    default:
        break;
    }
    BlackText(right);
}

void PlayMain::BlackText(RichTextBox& box) {
    // A 32-bit counter, so that a text of more than 32,767 characters turns black whole too.
    const auto length = static_cast<int32_t>(box.Text().size());
    for (int32_t i = 0; i < length; ++i) {
        box.setSelStart(i);
        box.setSelLength(1);
        box.setSelColor(ColourBlackText);
        box.setSelLength(0);
    }
}

void PlayMain::TurnColumn(int column, int from, int to) {
    main_.Column(column)[from]->setVisible(false);
    main_.Column(column)[to]->setVisible(true);
}
