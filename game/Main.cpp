/*
 * Builds the game window and takes the desktop over for it, then gives it back on closing. The
 * constructor sets up the controls and sounds that PlayMain works on and ends with Initialize,
 * which shows the title screen, hides the cursor and task bar and sets the resolution. Key presses
 * pass through TranslateKey to KeyDown, which drives PlayMain; a question database error thrown
 * there is reported and closes the window. The first close runs Unload, and its unloaded_ flag
 * also tells a new game still waiting in its dialog to stop.
 */
#include "Main.h"

#include "CaptionLabel.h"
#include "ChangeRes.h"
#include "Colours.h"
#include "CursorRoutines.h"
#include "FontSubstitutes.h"
#include "GameState.h"
#include "KeyTranslation.h"
#include "LogoPicture.h"
#include "PlayMain.h"
#include "QuestionDatabaseError.h"
#include "RichTextBox.h"
#include "ScreenGuard.h"
#include "ScreenPictures.h"
#include "ViewTaskBar.h"
#include "frmDataAccess.h"
#include "ui_Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>

// PlayMain's constructor only stores its two references, so it can run before the control pointers
// below are set; its other methods must wait until they are.
Main::Main(GameServices& services)
    : ui_(std::make_unique<Ui::Main>()), services_(services),
      play_(std::make_unique<PlayMain>(*this, services)) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // At the top-left corner of the primary monitor, in device pixels.
    const QScreen* primary = QGuiApplication::primaryScreen();
    setGeometry(QRect(primary ? primary->geometry().topLeft() : QPoint(), GameScreenSize));
    setFixedSize(GameScreenSize);
    SetBackground(*this, ColourIdle);
    QIcon icon;
    for (int size : WindowIconSizes)
        icon.addPixmap(QPixmap::fromImage(BuiltInWindowIcon(size)));
    setWindowIcon(icon);

    QuestionBox = ui_->QuestionBox;
    txtAnswer = {ui_->txtAnswer_0, ui_->txtAnswer_1, ui_->txtAnswer_2, ui_->txtAnswer_3};
    Letter = {ui_->Letter_0, ui_->Letter_1, ui_->Letter_2, ui_->Letter_3};
    txtAssist = ui_->txtAssist;
    txtLevel = ui_->txtLevel;
    Image1 = {ui_->Image1_0, ui_->Image1_1, ui_->Image1_2, ui_->Image1_3};
    Image2 = {ui_->Image2_0, ui_->Image2_1, ui_->Image2_2, ui_->Image2_3};
    Image3 = {ui_->Image3_0, ui_->Image3_1, ui_->Image3_2, ui_->Image3_3};
    LogoBig = ui_->LogoBig;
    LogoSmall = ui_->LogoSmall;
    // The same places serve for the geometry and for the pictures drawn beforehand, because
    // LogoPicture copies a picture only when its size and offset match the control.
    LogoBig->setGeometry(LogoBigPlace);
    LogoSmall->setGeometry(LogoSmallPlace);
    for (LogoPicture* logo : {LogoBig, LogoSmall})
        logo->load(LogoFile());
    LogoBig->setDrawn(BuiltInLogo(LogoBigPlace));
    LogoSmall->setDrawn(BuiltInLogo(LogoSmallPlace));
    LogoBig->hide();
    for (int n = 1; n <= 3; ++n)
        for (int k = 0; k < 4; ++k)
            Column(n)[k]->setPixmap(QPixmap::fromImage(BuiltInProgressPicture(n, k)));

    for (RichTextBox* box : txtAnswer)
        box->setBackColor(ColourIdle);
    QuestionBox->setBackColor(ColourIdle);
    // Hidden on the title screen: sized with the board.
    for (CaptionLabel* letter : Letter) {
        letter->setFont(WithStandIn(letter->font()));
        letter->fitToCaptionWhenShown();
    }
    for (QLabel* label : {static_cast<QLabel*>(txtAssist), static_cast<QLabel*>(txtLevel)}) {
        // The font is settled before the first fit, since adjustSize measures the caption in it.
        label->setFont(WithStandIn(label->font()));
        label->setTextFormat(Qt::PlainText);
    }
    txtLevel->fitToCaption();

    sndFingers =
        services_.sounds(QStringLiteral("sndFingers"), QStringLiteral("./Fastest Fingers.wav"));
    sndFinal = services_.sounds(QStringLiteral("sndFinal"), QStringLiteral("./Final Answer.wav"));
    sndPlay = services_.sounds(QStringLiteral("sndPlay"), QStringLiteral("./Lets Play.wav"));
    sndNew = services_.sounds(QStringLiteral("sndNew"), QStringLiteral("./New Question.wav"));

    // Comes last because it uses the controls and all the sounds made above.
    Initialize();
}

// Defined here, where Ui::Main and PlayMain are complete types, as unique_ptr needs to delete
// them.
Main::~Main() = default;

std::array<QLabel*, 4>& Main::Column(int n) {
    return n == 1 ? Image1 : n == 2 ? Image2 : Image3;
}

void Main::Initialize() {
    PlayMain& play = *play_;
    play.GameState = TitleScreen;
    play.ResetBoard();
    play.ShowTitleScreen();
    for (MMControl* sound : {sndNew.get(), sndFinal.get(), sndFingers.get(), sndPlay.get()})
        sound->setCommand(QStringLiteral("open"));
    // Told before the first change to the desktop, as GivenBack is told after the last one is
    // undone, so the guard's span covers them all.
    if (services_.screenGuard)
        services_.screenGuard->Taken();
    play.HideCursor();
    if (services_.changeRes.GetScreenRes() != "1024x768")
        services_.changeRes.SetScreenRes(1024, 768, 16, 75);
    services_.taskBar.HideTaskBar();
}

void Main::Unload() {
    // Set before the steps below, so that another close event does not run them a second time.
    unloaded_ = true;
    services_.dataAccess.Unload();
    for (MMControl* sound : {sndNew.get(), sndFinal.get(), sndFingers.get(), sndPlay.get()})
        sound->setCommand(QStringLiteral("close"));
    play_->RestoreCursor();
    services_.taskBar.ShowTaskBar();
    ChangeRes& res = services_.changeRes;
    res.SetScreenRes(res.SavedWidth, res.SavedHeight, res.SavedBpp, res.SavedFrequency);
    if (services_.screenGuard)
        services_.screenGuard->GivenBack();
}

void Main::closeEvent(QCloseEvent* event) {
    if (!unloaded_)
        Unload();
    event->accept();
}

void Main::Terminate() {
    // The main window closes first, so unloaded_ is already set when the level dialog's exec
    // returns and NewGame stops before loading questions.
    close();
    if (QWidget* dialog = QApplication::activeModalWidget())
        dialog->close();
}

void Main::keyPressEvent(QKeyEvent* event) {
    KeyStroke press = TranslateKey(*event, ApplicationX11Display());
    // Qt does not support exceptions that leave an event handler, so the error is caught here.
    try {
        KeyDown(press.KeyCode, press.Shift);
    } catch (const QuestionDatabaseError& error) {
        ReportFatalError(error);
    }
}

void Main::ReportFatalError(const std::exception& error) {
    fatalErrorReported_ = true;
    const QString message = QString::fromUtf8(error.what());
    std::fprintf(stderr, "quorvex: %s\n", error.what());
    // The game hides the cursor, and the message box needs it.
    play_->RestoreCursor();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quorvex"), message, QMessageBox::Ok,
                    this);
    // Keeps a message that contains markup characters from being shown as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    close();
}
