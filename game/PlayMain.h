#pragma once

#include "GameServices.h"

#include <cstdint>

class Main;
class MMControl;
class RichTextBox;

// The game module: the game's state and every operation of a game, on the controls of Main.
class PlayMain {
public:
    PlayMain(Main& main, GameServices& services);

    // Game flow
    void NewGame();
    void ChooseLevel();
    void ResetBoard();
    void ShowTitleScreen();
    void ShowBoard();
    void NextQuestion();
    void EndGame();
    void ReplayGame();
    void UseAudiencePoll();

    // Question and answer display
    void ShowQuestion(int16_t position);
    void ShowAnswers(int16_t position);
    void ShrinkQuestion();
    void ShrinkAnswer(int16_t index);

    // Answer selection, lock and reveal
    void SelectAnswer(int16_t n);
    void RevealAnswer();

    // The mouse cursor
    void HideCursor();
    void RestoreCursor();

    // Sends "open" and, unless the sound is off, "play" to a cue's control.
    void SoundCue(MMControl& control);

    int16_t GameState = 0;
    int16_t QuestionNo = 0;
    int16_t SelectedAnswer = 0;
    int16_t CorrectSlot = 0;
    int16_t SoundOff = 0;

private:
    void ClearTexts(bool idleColours);
    void BlackText(RichTextBox& box);
    void TurnColumn(int column, int from, int to);
    int16_t DrawBox();

    Main& main_;
    GameServices& services_;
};
