// The screen takeover on the desktops presenters use (a second monitor, a scaled desktop) and
// however the game ends: the primary monitor's mode, the other monitors and the panel come
// back as they were, and a second game on the same display changes nothing.
#include "GameSession.h"
#include "QuestionTables.h"
#include "ScreenReading.h"
#include "SoundServerFixture.h"
#include "TestDesktop.h"
#include "WaveFiles.h"

#include <QDir>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>

namespace {

using Desktop = GameSession::Desktop;

// Puts a wait status into words that a table can hold and a failure message can show: exit status
// 1 gives "exit 1", death by SIGKILL gives "signal KILL", since sigabbrev_np leaves out the SIG.
std::string howItEnded(int status) {
    if (WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("signal ") + sigabbrev_np(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

const QRect PrimaryAtTopLeft(0, 0, 1024, 768);

class Takeover : public GameSession {
protected:
    // The next run finds the desktop's own mode: it switches again, and gives back again.
    void ExpectTheNextRunToTakeAndGiveBack() {
        StartGame();
        EXPECT_EQ(Mode(), GameMode) << "the next run did not switch: it found the game's mode";
        ExitWithStatusZero();
    }
};

TEST_F(Takeover, OnTwoMonitorsTheGameTakesThePrimaryAloneAndAltF4GivesItBack) {
    StartServer(Server::ModeChanging);
    Arrange(Desktop::TwoMonitors);
    const DesktopLayout before = Layout();
    db.create({Row(1, 1), Row(1, 2), Row(1, 4)});
    StartGame();

    const DesktopLayout during = Layout();
    EXPECT_EQ(Mode(), GameMode);
    const OutputState& primary = during.primaryOutput();
    EXPECT_EQ(QRect(primary.x, primary.y, primary.width, primary.height), PrimaryAtTopLeft);
    EXPECT_EQ(*during.output("DUMMY1"), *before.output("DUMMY1"))
        << "the second monitor must stay on, in its mode and place";
    // The primary is now 1024 wide, yet the desktop stays 1280 + 800 = 2080: the second monitor
    // keeps its place, so the desktop must still reach its right edge.
    EXPECT_EQ(QSize(during.width, during.height), QSize(1280 + 800, 768)) << during;
    const auto window = GameWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->second, PrimaryAtTopLeft) << "the window covers the primary exactly";
    EXPECT_FALSE(PanelMapped());
    const QImage title = Screen();
    EXPECT_TRUE(showsTitleScreen(title));
    for (int column = 1; column <= 3; ++column)
        EXPECT_EQ(progressOf(title, column), Progress::Waiting) << "column " << column;

    ExitWithStatusZero();
    EXPECT_FALSE(DisplayClaimed()) << "a game that has ended still claims the display";
}

enum class How { AltF4, WindowManagerClose, Signal, XClientKilled };

// One way to end the game on one kind of desktop. The last field is compared with the text from
// howItEnded, so it must use that wording.
struct Ending {
    const char* name;
    Desktop desktop;
    How how;
    int signal;       // for How::Signal
    const char* ends; // how the game's process ends
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class Endings : public Takeover, public testing::WithParamInterface<Ending> {};

TEST_P(Endings, MidQuestionLeaveTheDesktopAsItWasForTheNextRun) {
    const Ending& ending = GetParam();
    StartServer(Server::ModeChanging);
    Arrange(ending.desktop);
    writeQuestions(db, juniorHighBank());
    StartGame();
    NewGame(2);
    AskQuestion(1);
    // Read once the game is under way, so the marks set at its start are not taken for changes
    // made by its end.
    const std::vector<SqlValue> marks = db.usedMarks();

    switch (ending.how) {
    case How::AltF4:
        Key("alt+F4");
        break;
    case How::WindowManagerClose:
        CloseLikeAWindowManager();
        break;
    case How::Signal:
        Signal(ending.signal);
        break;
    // The window's client is cut off at the server and the process gets no signal, so it must
    // notice the lost connection and end by itself with status 1.
    case How::XClientKilled: {
        const auto window = GameWindow();
        ASSERT_TRUE(window);
        ChildProcess::Options options;
        // xdotool must be pointed at the test's own display, or it would look for the window id
        // elsewhere.
        options.environment = {"DISPLAY=" + DisplayName()};
        ASSERT_EQ(runToEnd({"xdotool", "windowkill", std::to_string(window->first)}, options), 0);
        break;
    }
    }
    const auto status = WaitForExit();
    ASSERT_TRUE(status);
    // For the fatal signals the process must die of the signal itself, not exit with a status of
    // its own.
    EXPECT_EQ(howItEnded(*status), ending.ends);
    // SIGKILL cannot be caught, so after it the game's own process can restore nothing; the
    // desktop must come back all the same.
    ExpectScreenGivenBack();
    EXPECT_FALSE(DisplayClaimed()) << "the desktop is back but the display still claimed";
    EXPECT_EQ(db.usedMarks(), marks);
    // A new start shows that neither the mode nor the claim on the display was left behind.
    ExpectTheNextRunToTakeAndGiveBack();
}

INSTANTIATE_TEST_SUITE_P(
    Exits, Endings,
    testing::Values(
        Ending{"AltF4OnTwoMonitors", Desktop::TwoMonitors, How::AltF4, 0, "exit 0"},
        Ending{"AltF4OnAScaledDesktop", Desktop::Scaled, How::AltF4, 0, "exit 0"},
        Ending{"WindowManagerCloseOnTwoMonitors", Desktop::TwoMonitors, How::WindowManagerClose, 0,
               "exit 0"},
        Ending{"SigtermOnAScaledDesktop", Desktop::Scaled, How::Signal, SIGTERM, "exit 0"},
        Ending{"SighupOnTwoMonitors", Desktop::TwoMonitors, How::Signal, SIGHUP, "exit 0"},
        Ending{"SigquitOnTwoMonitors", Desktop::TwoMonitors, How::Signal, SIGQUIT, "signal QUIT"},
        Ending{"SigabrtOnTwoMonitors", Desktop::TwoMonitors, How::Signal, SIGABRT, "signal ABRT"},
        Ending{"SigsegvOnOneMonitor", Desktop::OneMonitor, How::Signal, SIGSEGV, "signal SEGV"},
        Ending{"SigsegvOnTwoMonitors", Desktop::TwoMonitors, How::Signal, SIGSEGV, "signal SEGV"},
        Ending{"SigbusOnTwoMonitors", Desktop::TwoMonitors, How::Signal, SIGBUS, "signal BUS"},
        Ending{"SigkillOnOneMonitor", Desktop::OneMonitor, How::Signal, SIGKILL, "signal KILL"},
        Ending{"SigkillOnTwoMonitors", Desktop::TwoMonitors, How::Signal, SIGKILL, "signal KILL"},
        Ending{"SigkillOnAScaledDesktop", Desktop::Scaled, How::Signal, SIGKILL, "signal KILL"},
        // The server closes the game's connection (xkill, a crashed compositor's cleanup).
        Ending{"XClientKilledOnTwoMonitors", Desktop::TwoMonitors, How::XClientKilled, 0,
               "exit 1"}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST_F(Takeover, AGameEndedByAFatalQtWarningLeavesTheDesktopAsItWas) {
    StartServer(Server::ModeChanging);
    Arrange(Desktop::TwoMonitors);
    db.create({Row(1, 1), Row(1, 2), Row(1, 4)});
    // A sound server that goes away while a cue plays makes Qt warn: a new-game cue long
    // enough to be playing whenever the server is stopped.
    ASSERT_TRUE(writeBytes(QDir(db.folder()).filePath("Lets Play.wav"),
                           pcm16Wave(tone(440, 30, 22050), 22050)));
    // Held by pointer so that the server can be stopped in mid-game by the reset below.
    auto sound = std::make_unique<SoundServer>();
    REQUIRE_SOUND_SERVER(*sound);
    // A runtime directory is meant to be open to its owner alone, hence 0700 below; one inside the
    // test's folder keeps the game away from the sound server of the user's session.
    const std::string runtime = db.folder().toStdString() + "/runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms(0700));
    // QT_FATAL_WARNINGS makes Qt abort the process at a warning, which is why the expected end is
    // SIGABRT.
    StartGame(std::nullopt, {"QT_FATAL_WARNINGS=1", "XDG_RUNTIME_DIR=" + runtime,
                             "PULSE_SERVER=" + sound->address()});
    NewGame(1);
    sound.reset();
    const auto status = WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(howItEnded(*status), "signal ABRT") << Output();
    ExpectScreenGivenBack();
    EXPECT_FALSE(DisplayClaimed());
    ExpectTheNextRunToTakeAndGiveBack();
}

TEST_F(Takeover, ASecondGameOnTheSameDisplayChangesNothingAndEndsWithStatus1) {
    StartServer(Server::ModeChanging);
    Arrange(Desktop::TwoMonitors);
    writeQuestions(db, juniorHighBank());
    StartGame();
    // The first game already holds the display, so this is the layout with the game's mode in it;
    // the second game must leave exactly that.
    const DesktopLayout during = Layout();
    const QByteArray database = db.fileBytes();

    const auto [status, output] = RunAnotherGame();
    ASSERT_TRUE(status) << "the second game did not end at once";
    EXPECT_EQ(howItEnded(*status), "exit 1");
    EXPECT_EQ(output, "Quorvex is already running on display " + DisplayName() + ".\n");
    EXPECT_EQ(Layout(), during);
    EXPECT_FALSE(PanelMapped());
    EXPECT_EQ(db.fileBytes(), database);
    EXPECT_FALSE(QFileInfo::exists(db.path() + "-journal"));

    // The first game plays on and gives everything back when it ends.
    NewGame(2);
    ExitWithStatusZero();
}

TEST_F(Takeover, TheGuardianDoesNotOutliveTheXServer) {
    StartServer(Server::ModeChanging);
    db.create({Row(1, 1), Row(1, 2), Row(1, 4)});
    StartGame();
    // Looked up while the game is alive: once it has ended, its child gets another parent and can
    // no longer be found through it.
    const std::vector<pid_t> guardians = GameChildren();
    ASSERT_EQ(guardians.size(), 1u) << "the game has no guardian";
    const pid_t guardian = guardians.front();

    StopServer();
    ASSERT_TRUE(WaitForExit());
    // The third word of the stat file is the state, as in "4242 (name) S", given a name without
    // spaces. A file that cannot be read means the process is gone; Z means it has ended and only
    // waits for its parent to collect it.
    const auto ended = [guardian] {
        std::ifstream stat("/proc/" + std::to_string(guardian) + "/stat");
        std::string pid, name, state;
        return !(stat >> pid >> name >> state) || state == "Z";
    };
    // The guardian may need a moment after the server goes; it is looked at every 25 ms for up to
    // 5 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ended() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_TRUE(ended()) << "the guardian " << guardian << " is still running";
}

// One way of asking for a larger display, either through the X resources or through the game's
// environment. With null resources nothing is merged into the display.
struct Scaling {
    const char* name;
    const char* resources;                // merged into the X resources, if any
    std::vector<std::string> environment; // of the game
};

void PrintTo(const Scaling& scaling, std::ostream* out) {
    *out << scaling.name;
}

class ScaledDesktops : public GameSession, public testing::WithParamInterface<Scaling> {};

TEST_P(ScaledDesktops, ShowTheTitleScreenPixelForPixelAsAt96Dpi) {
    StartServer(Server::ModeChanging);
    db.create({Row(1, 1), Row(1, 2), Row(1, 4)});
    StartGame();
    // The reference comes from the same server before any scaling is set, so a difference points
    // to the scaling.
    const QImage at96Dpi = Screen();
    ExitWithStatusZero();

    // Merged between the two runs, since resources belong to the display and would otherwise reach
    // the first run too.
    if (GetParam().resources) {
        ASSERT_TRUE(TestDesktop::MergeResources(DisplayName(), GetParam().resources));
    }
    StartGame(std::nullopt, GetParam().environment);
    const auto window = GameWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->second, PrimaryAtTopLeft);
    const QImage scaled = Screen();
    // Both images are read with the same coordinates below, so their sizes must agree first.
    ASSERT_EQ(scaled.size(), at96Dpi.size());
    int differing = 0;
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            differing += scaled.pixel(x, y) != at96Dpi.pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels of the title screen differ from the one at 96 DPI";
    ExitWithStatusZero();
}

// The factors include uneven ones: 192 / 96 = 2 and 144 / 96 = 1.5, but 110 / 96 is about 1.15,
// where rounding could shift pixels.
INSTANTIATE_TEST_SUITE_P(
    Scalings, ScaledDesktops,
    testing::Values(Scaling{"XftDpi192", "Xft.dpi: 192", {}},
                    Scaling{"XftDpi110", "Xft.dpi: 110", {}},
                    Scaling{"QtScaleFactor2", nullptr, {"QT_SCALE_FACTOR=2"}},
                    Scaling{"QtScreenScaleFactors", nullptr, {"QT_SCREEN_SCALE_FACTORS=1.5"}},
                    Scaling{"FontDpiOfItsOwn", nullptr, {"QT_FONT_DPI=144"}}),
    [](const testing::TestParamInfo<Scaling>& info) { return std::string(info.param.name); });

} // namespace
