// The game's course: title screen and board, a new game, one question after another, the end
// of a game and its replay.
#include "CaptionLabel.h"
#include "Colours.h"
#include "CursorRoutines.h"
#include "GameState.h"
#include "LogoPicture.h"
#include "Main.h"
#include "PlayMain.h"
#include "QuestionsAccess.h"
#include "RichTextBox.h"
#include "frmDataAccess.h"
#include "frmLevel.h"

PlayMain::PlayMain(Main& main, GameServices& services) : main_(main), services_(services) {}

void PlayMain::NewGame() {
    ResetBoard();
    ShowTitleScreen();
    ChooseLevel();
    // Closed while the dialog was open: there is no game to start, and the question table the
    // shutdown closed stays closed.
    if (main_.Unloaded())
        return;
    HideCursor();
    // EndGame starts this sound for the title screen, so it is ended here before the opening cue.
    main_.sndFingers->setCommand(QStringLiteral("close"));
    SoundCue(*main_.sndPlay);
    services_.questions.LoadQuestions();
    ShowBoard();
    main_.txtAssist->setVisible(true);
    // F12 in this state calls NextQuestion, which adds 1 to QuestionNo before using it, so 0 leads
    // to question 1.
    GameState = ReadyForNext;
    QuestionNo = 0;
}

void PlayMain::ChooseLevel() {
    // The dialog needs a visible pointer. NewGame hides it again once a level is chosen, but not
    // when the window was closed meanwhile.
    RestoreCursor();
    services_.dataAccess.Load();
    {
        frmLevel dialog(services_.questions.CurrentLevel, &main_);
        // exec runs an event loop of its own, so the main window can be closed before it returns;
        // the caller must check Unloaded afterwards.
        dialog.exec();
    }
    switch (services_.questions.CurrentLevel) {
    case 1:
        main_.txtLevel->setCaption(QStringLiteral("Elementary"));
        break;
    case 2:
        main_.txtLevel->setCaption(QStringLiteral("Junior High"));
        break;
    case 3:
        main_.txtLevel->setCaption(QStringLiteral("High School"));
        break;
    default:
        break;
    }
}

// Picture 0 of a column means waiting; 1, 2 and 3 mean in play, right and lost, as in the
// constants of the answer code. Exactly one of them should show at a time.
void PlayMain::ResetBoard() {
    for (int index = 1; index <= 3; ++index) {
        main_.Image1[index]->setVisible(false);
        main_.Image2[index]->setVisible(false);
        main_.Image3[index]->setVisible(false);
    }
    main_.Image1[0]->setVisible(true);
    main_.Image2[0]->setVisible(true);
    main_.Image3[0]->setVisible(true);
    ClearTexts(true);
    main_.txtLevel->setCaption(QString());
}

void PlayMain::ShowTitleScreen() {
    main_.LogoSmall->setVisible(false);
    main_.LogoBig->setVisible(true);
    main_.QuestionBox->setVisible(false);
    for (int i = 0; i < 4; ++i) {
        main_.txtAnswer[i]->setVisible(false);
        main_.Letter[i]->setVisible(false);
    }
    // Assigned rather than or-ed, so that GameOver or RevealOnly from the last game does not
    // survive.
    GameState = TitleScreen;
}

// Leaves GameState alone: each caller sets ReadyForNext itself after the board is up.
void PlayMain::ShowBoard() {
    main_.LogoBig->setVisible(false);
    main_.LogoSmall->setVisible(true);
    main_.QuestionBox->setVisible(true);
    for (int i = 0; i < 4; ++i) {
        main_.txtAnswer[i]->setVisible(true);
        main_.Letter[i]->setVisible(true);
    }
}

void PlayMain::NextQuestion() {
    ClearTexts(true);
    if (QuestionNo == 3) {
        EndGame();
        return;
    }
    // Questions 1 to 3 come from the picks of bands 1 to 3, in this order.
    const int question = QuestionNo + 1;
    // Stored before ShowAnswers, which reads QuestionNo to find the column to turn. For the first
    // question QuestionNo goes from 0 to 1 and the pick is GamePicks[0].
    QuestionNo = static_cast<int16_t>(question);
    const int16_t position = services_.questions.GamePicks[question - 1];
    ShowQuestion(position);
    main_.Column(question)[1]->setVisible(true);
    main_.Column(question)[0]->setVisible(false);
    ShowAnswers(position);
    // This drops ReadyForNext, so F12 does nothing more until an answer has been locked.
    GameState = AwaitAnswer;
}

void PlayMain::EndGame() {
    // The boxes keep their colours here, as they are hidden next; ResetBoard makes them idle
    // before another game shows them.
    ClearTexts(false);
    ShowTitleScreen();
    SoundCue(*main_.sndFingers);
    main_.sndFinal->setCommand(QStringLiteral("close"));
    main_.sndNew->setCommand(QStringLiteral("close"));
    main_.sndPlay->setCommand(QStringLiteral("close"));
}

// Loads no questions and opens no dialog, so NextQuestion goes through the same GamePicks again
// from the first.
void PlayMain::ReplayGame() {
    ResetBoard();
    ShowBoard();
    GameState = ReadyForNext;
    QuestionNo = 0;
    main_.txtAssist->setVisible(true);
}

void PlayMain::UseAudiencePoll() {
    main_.txtAssist->setVisible(false);
}

void PlayMain::ClearTexts(bool idleColours) {
    main_.QuestionBox->setText(QString());
    for (RichTextBox* box : main_.txtAnswer) {
        box->setText(QString());
        if (idleColours)
            box->setBackColor(ColourIdle);
    }
}

// With SoundOff at 1 the control is still opened, only not played.
void PlayMain::SoundCue(MMControl& control) {
    control.setCommand(QStringLiteral("open"));
    if (SoundOff != 1)
        control.setCommand(QStringLiteral("play"));
}

void PlayMain::HideCursor() {
    services_.cursor.HideCursor();
}

void PlayMain::RestoreCursor() {
    services_.cursor.RestoreCursor();
}
