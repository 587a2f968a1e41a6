// The key handler of the game screen: one fixed list of steps, run in order on every key press.
// Each step reads KeyCode and GameState as the earlier steps left them; the steps that set
// KeyCode to 0 keep one key press from performing two actions.
#include "GameState.h"
#include "KeyCodes.h"
#include "Main.h"
#include "PlayMain.h"
#include "QuestionsAccess.h"

void Main::KeyDown(int16_t& KeyCode, int16_t Shift) {
    PlayMain& play = *play_;

    if (KeyCode == KeyF4 && Shift == AltMask)
        close();
    if (KeyCode == KeyM)
        play.SoundOff = play.SoundOff == 0 ? 1 : 0;

    if (play.GameState & AwaitAnswer) {
        if (KeyCode >= KeyA && KeyCode <= KeyA + 3)
            play.SelectAnswer(static_cast<int16_t>(KeyCode - KeyA + 1));
        else if (KeyCode >= Key1 && KeyCode <= Key1 + 3 &&
                 KeyCode - Key1 + 1 == play.SelectedAnswer)
            play.SelectAnswer(static_cast<int16_t>(play.SelectedAnswer + 4));
    }

    if ((play.GameState & AnswerLocked) && KeyCode == KeyF12) {
        play.RevealAnswer();
        KeyCode = 0;
    }
    if ((play.GameState & AnswerLocked) && KeyCode == KeyEscape && Shift == ShiftMask) {
        play.GameState |= RevealOnly;
        play.RevealAnswer();
        KeyCode = 0;
    }
    if ((play.GameState & ReadyForNext) && KeyCode == KeyF12) {
        play.NextQuestion();
        KeyCode = 0;
    }
    if ((play.GameState & GameOver) && KeyCode == KeyF12) {
        play.EndGame();
        KeyCode = 0;
    }
    if ((play.GameState & TitleScreen) && KeyCode == KeyF12) {
        play.NewGame();
        KeyCode = 0;
    }

    if (KeyCode == KeyPageUp) {
        play.ShrinkQuestion();
        KeyCode = 0;
    }
    if (KeyCode == KeyPageDown) {
        for (int16_t i = 0; i < 4; ++i)
            play.ShrinkAnswer(i);
        KeyCode = 0;
    }
    if (KeyCode == KeyF8) {
        play.UseAudiencePoll();
        KeyCode = 0;
    }
    if (KeyCode == KeyR && Shift == ShiftMask) {
        services_.questions.ClearUsedFlags();
        KeyCode = 0;
    }
    if (KeyCode == KeyBackspace && Shift == ShiftMask) {
        play.ReplayGame();
        KeyCode = 0;
    }
}
