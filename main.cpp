// Composition root: the real platform services, the question bank and the game screen.
#include "Main.h"

#include "ChangeRes.h"
#include "CursorRoutines.h"
#include "DeferredSoundControls.h"
#include "DesktopCheck.h"
#include "DevicePixels.h"
#include "FontWarmUp.h"
#include "PlatformScreen.h"
#include "QuestionsAccess.h"
#include "RandomSource.h"
#include "ScreenGuard.h"
#include "ScreenGuardian.h"
#include "ViewTaskBar.h"
#include "frmDataAccess.h"

#include <QAccessible>
#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    const DesktopEnvironment desktop = DesktopEnvironment::current();
    // Qt's own words for a missing display end the program with an abort and wrong advice.
    if (const auto missing = MissingDesktop(desktop)) {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 1;
    }
    UseDevicePixels();
    // Before Qt starts its threads: the guardian is a copy of this process as it is now.
    ScreenGuardian guardian = ScreenGuardian::Start();
    // Read while Qt starts and meets the display.
    const FontConfigWarmUp fontconfig;
    X11BackendsAhead x11(desktop.x11Display(), guardian);
    QApplication app(argc, argv);
    // Qt's accessibility looks for the session bus at the first widget, and where none runs the
    // bus library tries to start one by forking this process: looked for now, while it is small.
    QAccessible::isActive();
    const FontDatabaseWarmUp fonts(fontconfig);

    PlatformScreen platform = makePlatformScreen(guardian, x11);
    if (platform.alreadyRunning) {
        std::fprintf(stderr, "Quorvex is already running on display %s.\n",
                     platform.displayName.c_str());
        return 1;
    }
    ChangeRes changeRes(*platform.display);
    ViewTaskBar taskBar(*platform.taskBar);
    CursorRoutines cursor(*platform.cursor);
    ScreenGuard screenGuard(changeRes, taskBar, cursor, &guardian);
    screenGuard.InstallFatalErrorHandler();

    ClockRandomSource random;
    frmDataAccess dataAccess;
    QuestionsAccess questions(dataAccess, random);
    // The title screen plays nothing: the sound controls' libraries load meanwhile.
    SoundControlFactory sounds = deferredSoundControls(
        [library = SoundLibraryBesideProgram()] { return LoadSoundLibrary(library); });
    GameServices services{changeRes, taskBar, cursor, dataAccess,
                          questions, random,  sounds, &screenGuard};

    fonts.Wait();
    Main game(services);
    InstallTerminationSignals([&game] { game.Terminate(); });
    game.show();
    const int status = app.exec();
    return game.FatalErrorReported() ? 1 : status;
}
