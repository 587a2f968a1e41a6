// Composition root: the real platform services, the question bank and the game screen.
#include "Main.h"

#include "ChangeRes.h"
#include "CursorRoutines.h"
#include "PlatformScreen.h"
#include "QuestionsAccess.h"
#include "RandomSource.h"
#include "ScreenGuard.h"
#include "ViewTaskBar.h"
#include "WaveSoundControl.h"
#include "frmDataAccess.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    PlatformScreen platform = makePlatformScreen();
    ChangeRes changeRes(*platform.display);
    ViewTaskBar taskBar(*platform.taskBar);
    CursorRoutines cursor(*platform.cursor);
    ScreenGuard screenGuard(changeRes, taskBar, cursor);
    screenGuard.InstallFatalErrorHandler();

    ClockRandomSource random;
    frmDataAccess dataAccess;
    QuestionsAccess questions(dataAccess, random);
    GameServices services{changeRes,           taskBar,     cursor, dataAccess, questions, random,
                          waveSoundControls(), &screenGuard};

    Main game(services);
    InstallTerminationSignals([&game] { game.Terminate(); });
    game.show();
    const int status = app.exec();
    return game.FatalErrorReported() ? 1 : status;
}
