#pragma once

#include "GameServices.h"
#include "MMControl.h"

#include <QWidget>
#include <array>
#include <memory>

class CaptionLabel;
class LogoPicture;
class PlayMain;
class QLabel;
class RichTextBox;
namespace Ui {
class Main;
}

// The game screen: the borderless navy window the audience watches, its controls, and its
// three handlers: start-up (on creation), key presses, and shutdown (on every close).
class Main : public QWidget {
    Q_OBJECT
public:
    explicit Main(GameServices& services);
    ~Main() override;

    // The key handler: runs the key dispatch on one key press; may set KeyCode to 0.
    void KeyDown(int16_t& KeyCode, int16_t Shift);

    PlayMain& Play() { return *play_; }
    // The progress column of question n (1 to 3).
    std::array<QLabel*, 4>& Column(int n);
    // Whether the program had to stop because its question database failed.
    bool FatalErrorReported() const { return fatalErrorReported_; }
    // Whether the shutdown sequence has run: the window is closed for good.
    bool Unloaded() const { return unloaded_; }
    // Closes the window from outside the game (a termination signal), and with it the modal
    // dialog that may be waiting over it.
    void Terminate();

    RichTextBox* QuestionBox;
    std::array<RichTextBox*, 4> txtAnswer;
    std::array<CaptionLabel*, 4> Letter;
    QLabel* txtAssist;
    CaptionLabel* txtLevel;
    std::array<QLabel*, 4> Image1;
    std::array<QLabel*, 4> Image2;
    std::array<QLabel*, 4> Image3;
    LogoPicture* LogoBig;
    LogoPicture* LogoSmall;
    std::unique_ptr<MMControl> sndPlay;
    std::unique_ptr<MMControl> sndNew;
    std::unique_ptr<MMControl> sndFinal;
    std::unique_ptr<MMControl> sndFingers;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Initialize();
    void Unload();
    void ReportFatalError(const std::exception& error);

    std::unique_ptr<Ui::Main> ui_;
    GameServices& services_;
    std::unique_ptr<PlayMain> play_;
    bool unloaded_ = false;
    bool fatalErrorReported_ = false;
};
