#pragma once

#include "ChildProcess.h"
#include "QuestionDatabaseFixture.h"
#include "ScreenMode.h"
#include "XServer.h"
class TestConnection;

#include <QImage>
#include <QRect>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One run of the real game binary as a user meets it: an X server of the test's own with a
// panel on it, a play folder holding the question database and the four sound cues, the
// program started there, keys and clicks sent with xdotool, the screen read back as pictures.
// Every wait has a time limit; only the processes started here are ever signalled.
class GameSession : public testing::Test {
public:
    enum class Server {
        ModeChanging, // Xorg with the dummy driver at 1280x1024: the game switches the mode
        Plain,        // Xvfb at 1024x768: nothing to switch
    };
    // How the desktop is arranged before the game starts (on the mode-changing server).
    enum class Desktop {
        OneMonitor,
        TwoMonitors, // an 800x600 monitor right of the primary
        Scaled,      // Xft.dpi 192: Qt would draw everything twice as large
    };

protected:
    GameSession();
    ~GameSession() override;
    using Milliseconds = std::chrono::milliseconds;

    void TearDown() override;

    // Starts the server, makes the panel and copies the sound cues into the play folder.
    void StartServer(Server kind);
    void Arrange(Desktop desktop);
    // Starts the game in the play folder, as `user` when given and with these environment
    // variables added, and waits for its title screen.
    void StartGame(std::optional<uid_t> user = std::nullopt,
                   const std::vector<std::string>& environment = {});
    // Starts the game with these environment variables added, and does not wait.
    void LaunchGame(const std::vector<std::string>& environment,
                    std::optional<uid_t> user = std::nullopt);
    // Runs one more game beside the running one to its end: its wait status and its output.
    std::pair<std::optional<int>, std::string> RunAnotherGame();

    // Presses keys as xdotool names them ("F12", "shift+Escape", "a").
    void Key(const std::string& keys);
    void Click(QPoint point);
    // Asks the game's window to close, as a window manager's close button does.
    void CloseLikeAWindowManager();
    // Waits for the level dialog and clicks the button of `level` (1 to 3).
    void ChooseLevel(int level);
    // The level dialog, or a message box, once it is mapped: its place on the screen.
    std::optional<QRect> WaitForDialog(const std::function<bool(const QRect&)>& fits,
                                       Milliseconds limit = Milliseconds(10000));
    // Waits for a message box, then dismisses it with Return.
    void DismissMessageBox();

    // Game steps, each waiting for its effect on the screen. F12 at the title screen and a
    // click on the level: the board of a new game.
    void NewGame(int level);
    // The board with no question yet: navy boxes, every progress column waiting.
    void WaitForFreshBoard(const std::string& what);
    // F12 shows question `questionNo` (1 to 3): gives the box holding the right answer, told
    // by its text being the longest (-1 when no box stands out).
    int AskQuestion(int questionNo);
    // The letter selects box `box` (blue), the matching digit locks it (yellow).
    void SelectAndLock(int box);

    // Takes screenshots until `shows` holds for one; records a failure naming `what` when none
    // does within the limit. The last screenshot is kept as <test>-<n>-<what>.png in the build
    // tree, n counting the screenshots kept.
    QImage WaitForScreen(const std::string& what, const std::function<bool(const QImage&)>& shows,
                         Milliseconds limit = Milliseconds(10000));
    // The primary monitor as the server shows it.
    QImage Screen() const;
    void Keep(const QImage& screen, const std::string& what) const;

    // Alt+F4: the game ends with status 0 and the screen is given back.
    void ExitWithStatusZero();
    // The game's wait status once it ended within the limit; a failure is recorded otherwise.
    std::optional<int> WaitForExit(Milliseconds limit = Milliseconds(15000));
    void Signal(int number) { game_->signal(number); }
    pid_t GamePid() const { return game_->pid(); }
    // What the game wrote on its standard output and error.
    std::string Output() const;

    const std::string& DisplayName() const { return displayName_; }
    ScreenMode Mode() const { return modeInForce(displayName_); }
    DesktopLayout Layout() const { return desktopLayout(displayName_); }
    bool PanelMapped() const;
    // The game's window: its id and its place on the screen, once it is mapped.
    std::optional<std::pair<unsigned long, QRect>> GameWindow() const;
    // Whether a game holds this display, as a second game would find.
    bool DisplayClaimed() const;
    // The processes the game has started (its guardian), while it runs.
    std::vector<pid_t> GameChildren() const;
    // Ends the X server under the game; nothing can be read from it afterwards.
    void StopServer();
    // The desktop as it was before the first game started: every monitor's mode and place, the
    // screen's size and the panel, within a few seconds.
    void ExpectScreenGivenBack() const;

    QuestionDatabaseFixture db;

private:
    std::string keptName(const std::string& what) const;
    // Options of a helper program that talks to the test's server.
    ChildProcess::Options onServer() const;

    Server kind_ = Server::ModeChanging;
    std::unique_ptr<XServer> server_;
    std::string displayName_;
    std::optional<DesktopLayout> desktopBefore_; // as the first game found it
    std::unique_ptr<TestConnection> connection_;
    unsigned long panel_ = 0; // an X window
    std::unique_ptr<ChildProcess> game_;
    std::string outputPath_;
    mutable int keptShots_ = 0; // numbers the kept screenshots in the order they were taken
};

// The 1280x1024 start mode of the mode-changing server, and the game's mode.
inline const ScreenMode StartMode{1280, 1024, 60};
inline const ScreenMode GameMode{1024, 768, 75};
