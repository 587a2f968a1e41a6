/*
 * Runs the real game as a child process on an X server started for the test, sends it keys and
 * clicks through xdotool, and judges it by screenshots, X queries, its output and its exit status.
 * StartServer comes first, as it sets the display name, the connection, the panel window and the
 * output path that the other steps use. LaunchGame records the desktop's layout before the first
 * game, and ExpectScreenGivenBack compares with that record at the end. Input takes effect some
 * time after it is sent, so steps that need its result poll for it until a deadline.
 */
#include "GameSession.h"

#include "ScreenReading.h"
#include "TestDesktop.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>

// Last: Xlib's macros clash with Qt and gtest.
#include "XTestWindows.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto PollInterval = std::chrono::milliseconds(25);

const std::string KeptFolder = QUORVEX_BINARY_DIR "/tests/e2e/screens";

struct TopLevel {
    Window window;
    XWindowAttributes attributes;
};

// The top-level windows that are on the screen.
std::vector<TopLevel> mappedTopLevels(Display* display) {
    std::vector<TopLevel> mapped;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Has the server carry out what this connection sent earlier, such as mapping the panel,
    // before the tree is read. It does not wait for the game's own requests, so callers poll.
    XSync(display, False);
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return mapped;
    for (unsigned i = 0; i < count; ++i) {
        TopLevel top{children[i], {}};
        if (XGetWindowAttributes(display, children[i], &top.attributes) &&
            top.attributes.map_state == IsViewable)
            mapped.push_back(top);
    }
    XFree(children);
    return mapped;
}

// Top-level windows the game has mapped, apart from the panel and full-screen ones.
std::vector<QRect> mappedDialogs(Display* display, Window panel) {
    // Width alone tells a dialog from a full-screen window: one 241 pixels wide is listed, one of
    // 1024 or more is not, whatever its height.
    std::vector<QRect> dialogs;
    for (const TopLevel& top : mappedTopLevels(display))
        if (top.window != panel && top.attributes.width < 1024)
            dialogs.emplace_back(top.attributes.x, top.attributes.y, top.attributes.width,
                                 top.attributes.height);
    return dialogs;
}

// The parent's process id in /proc/<pid>/stat, -1 when there is no such process.
pid_t parentOf(pid_t pid) {
    // For a process that has ended the file does not open, the text stays empty and no bracket is
    // found, which gives -1.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name stands in brackets and may itself hold spaces or brackets, so fields are
    // counted from the last one: "42 (a) b) S 7" gives state S and parent 7.
    const std::size_t afterName = text.rfind(')');
    if (afterName == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(afterName + 1));
    std::string state;
    pid_t parent = -1;
    fields >> state >> parent;
    return parent;
}

} // namespace

GameSession::GameSession() = default;
GameSession::~GameSession() = default;

// The game goes while its display still exists, and the connection closes before the server does,
// because Xlib by default ends the whole process when a connection breaks. Members left empty by a
// skipped start are harmless here.
void GameSession::TearDown() {
    game_.reset(); // still running only when the test failed: killed, by its own PID
    connection_.reset();
    server_.reset();
}

// The failing and skipping macros leave only this function. Called from SetUp, they also keep the
// test body from running.
void GameSession::StartServer(Server kind) {
    kind_ = kind;
    server_ = std::make_unique<XServer>(
        kind == Server::ModeChanging
            ? XServer::xorgDummy(QUORVEX_SOURCE_DIR "/tests/screen/xorg-dummy.conf")
            : XServer::xvfb("1024x768x24"));
    if (!server_->running()) {
        // Only the mode-changing server may be missing without a failure, and only outside CI;
        // Xvfb failing to start is a failure everywhere.
        if (kind == Server::ModeChanging && qgetenv("CI") != "true")
            GTEST_SKIP() << "Xorg with the dummy driver could not start here (needs root and "
                            "xserver-xorg-video-dummy); set CI=true to make this a failure.\n"
                         << server_->failure();
        FAIL() << server_->failure();
    }
    displayName_ = server_->display();
    connection_ = std::make_unique<TestConnection>(displayName_);
    ASSERT_TRUE(connection_->display);
    // The panel must be on the screen before the game starts, or finding it there afterwards would
    // prove nothing about the game showing it again.
    panel_ = makeTestWindow(connection_->display, true, true);
    ASSERT_TRUE(PanelMapped());

    for (const char* cue :
         {"Lets Play.wav", "New Question.wav", "Final Answer.wav", "Fastest Fingers.wav"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/resources/sounds/") + cue,
                                QDir(db.folder()).filePath(cue)))
            << cue;
    std::filesystem::create_directories(KeptFolder);
    // The prefix ends in the dash after the test's name, so a test called Play clears
    // "Suite.Play-01-..." but leaves the files of PlayAgain alone.
    const std::string earlierRun = std::filesystem::path(keptName("")).filename();
    for (const auto& kept : std::filesystem::directory_iterator(KeptFolder))
        if (kept.path().filename().string().rfind(earlierRun, 0) == 0)
            std::filesystem::remove(kept.path());
    outputPath_ = keptName("output") + ".txt";
    std::filesystem::remove(outputPath_);
}

// Call this between StartServer and the first launch: the layout that must be restored is recorded
// at that launch, so a later change would look like the game's doing.
void GameSession::Arrange(Desktop desktop) {
    ASSERT_EQ(kind_, Server::ModeChanging);
    if (desktop == Desktop::TwoMonitors) {
        ASSERT_TRUE(TestDesktop::AddSecondMonitor(displayName_, "--right-of"));
    } else if (desktop == Desktop::Scaled) {
        // 192 is twice the usual 96 dpi, so programs that heed this setting draw at double size.
        ASSERT_TRUE(TestDesktop::MergeResources(displayName_, "Xft.dpi: 192"));
    }
}

void GameSession::StartGame(std::optional<uid_t> user,
                            const std::vector<std::string>& environment) {
    // The two functions take user and environment in opposite order. LaunchGame returns once the
    // process exists; the wait below adds that the screen is 1024x768 and shows the title.
    LaunchGame(environment, user);
    WaitForScreen("title screen", [](const QImage& screen) {
        return screen.size() == QSize(1024, 768) && showsTitleScreen(screen);
    });
}

void GameSession::LaunchGame(const std::vector<std::string>& environment,
                             std::optional<uid_t> user) {
    ASSERT_TRUE(server_ && server_->running());
    // Recorded once per test. If a first game left the desktop changed, a second launch does not
    // take that state as the one to restore.
    if (!desktopBefore_)
        desktopBefore_ = Layout();
    // The play folder must be readable (and for the marks, writable) by the game's user.
    std::filesystem::permissions(db.folder().toStdString(), std::filesystem::perms(0755));
    ChildProcess::Options options = onServer();
    options.environment.push_back("QT_QPA_PLATFORM=xcb");
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
    options.workingDirectory = db.folder().toStdString();
    options.outputPath = outputPath_;
    options.user = user;
    // The new process starts before the pointer lets go of an earlier one, so a game still running
    // from a previous launch overlaps with it briefly.
    game_ = std::make_unique<ChildProcess>(std::vector<std::string>{QUORVEX_GAME_BINARY}, options);
    ASSERT_GT(game_->pid(), 0);
}

// Runs a second game beside the first and blocks until it ends, for ten seconds at most. The
// status is the raw wait status, empty if it was still running by then; the text is what it had
// written.
std::pair<std::optional<int>, std::string> GameSession::RunAnotherGame() {
    // A runtime folder of its own keeps Qt from warning about a missing one.
    const std::string runtime = db.folder().toStdString() + "/runtime-of-another-game";
    std::filesystem::create_directories(runtime);
    // A runtime folder has to be open to its owner alone, or Qt warns about its permissions and
    // the warning lands in the returned text.
    std::filesystem::permissions(runtime, std::filesystem::perms(0700));
    const std::string outputPath = keptName("output of another game") + ".txt";
    std::filesystem::remove(outputPath);
    ChildProcess::Options options = onServer();
    options.environment.push_back("QT_QPA_PLATFORM=xcb");
    options.environment.push_back("XDG_RUNTIME_DIR=" + runtime);
    options.workingDirectory = db.folder().toStdString();
    options.outputPath = outputPath;
    ChildProcess other({QUORVEX_GAME_BINARY}, options);
    const std::optional<int> status = other.waitForExit(Milliseconds(10000));
    std::ifstream in(outputPath);
    std::ostringstream text;
    text << in.rdbuf();
    return {status, text.str()};
}

ChildProcess::Options GameSession::onServer() const {
    ChildProcess::Options options;
    options.environment = {"DISPLAY=" + displayName_};
    return options;
}

// Status 0 means that xdotool sent the keys, not that the game has acted on them. Wait for the
// screen to change before relying on the result.
void GameSession::Key(const std::string& keys) {
    ASSERT_EQ(runToEnd({"xdotool", "key", keys}, onServer()), 0) << "xdotool key " << keys;
}

void GameSession::Click(QPoint point) {
    ASSERT_EQ(runToEnd({"xdotool", "mousemove", std::to_string(point.x()),
                        std::to_string(point.y()), "click", "1"},
                       onServer()),
              0);
}

// Asks the window to close by message, as a click on a title bar's close button would, so the game
// can run its own ending. The process is not killed.
void GameSession::CloseLikeAWindowManager() {
    const auto window = GameWindow();
    ASSERT_TRUE(window) << "the game's window is not on the screen";
    Display* display = connection_->display;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window->first;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window, whatever events that client selected. The sync below pushes it out of Xlib's buffer
    // at once.
    XSendEvent(display, window->first, False, NoEventMask, &message);
    XSync(display, False);
}

// Looks at least once, even with a limit of zero. Running out of time gives an empty result
// without failing the test, so the caller decides what that means.
std::optional<QRect> GameSession::WaitForDialog(const std::function<bool(const QRect&)>& fits,
                                                Milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    do {
        for (const QRect& dialog : mappedDialogs(connection_->display, panel_))
            if (fits(dialog))
                return dialog;
        std::this_thread::sleep_for(PollInterval);
    } while (Clock::now() < deadline);
    return std::nullopt;
}

void GameSession::ChooseLevel(int level) {
    const auto dialog =
        WaitForDialog([](const QRect& r) { return r.size() == Board::LevelDialogSize; });
    ASSERT_TRUE(dialog) << "the level dialog did not appear";
    // It is centred on the 1024x768 screen (to the pixel, as rounding of the halves goes).
    EXPECT_NEAR(dialog->x(), (1024 - 241) / 2, 1);
    EXPECT_NEAR(dialog->y(), (768 - 250) / 2, 1);
    Keep(Screen(), "level dialog");
    // Levels count from 1 and the buttons from 0, so level 1 takes the first button. The button
    // areas are relative to the dialog's corner, hence the added top left.
    Click(dialog->topLeft() + Board::LevelButtons[std::size_t(level - 1)].center());
}

void GameSession::DismissMessageBox() {
    // Any dialog that is not the size of the level dialog counts as a message box, so a level
    // dialog still on the screen is not taken for one.
    const auto box =
        WaitForDialog([](const QRect& r) { return r.size() != Board::LevelDialogSize; });
    ASSERT_TRUE(box) << "no message box appeared; the game said:\n" << Output();
    Keep(Screen(), "message box");
    Key("Return");
}

void GameSession::NewGame(int level) {
    Key("F12");
    ChooseLevel(level);
    WaitForFreshBoard("board of a new game");
}

// Four navy boxes rule out a selection or lock left from an earlier question, and three waiting
// marks show that no question has been asked yet.
void GameSession::WaitForFreshBoard(const std::string& what) {
    WaitForScreen(what, [](const QImage& screen) {
        for (int box = 0; box < 4; ++box)
            if (boxColour(screen, box) != Board::Navy)
                return false;
        return showsBoard(screen) && progressOf(screen, 1) == Progress::Waiting &&
               progressOf(screen, 2) == Progress::Waiting &&
               progressOf(screen, 3) == Progress::Waiting;
    });
}

int GameSession::AskQuestion(int questionNo) {
    Key("F12");
    const QImage screen =
        WaitForScreen("question " + std::to_string(questionNo), [questionNo](const QImage& s) {
            // The progress mark alone could be seen before the texts are drawn, so the answer
            // boxes and the question box must show text too.
            return progressOf(s, questionNo) == Progress::InPlay && boxWithMostText(s) &&
                   whitePixels(s, Board::QuestionBox) > 0;
        });
    // The box is counted from 0. If no box shows text the result is -1, which SelectAndLock
    // refuses.
    return boxWithMostText(screen).value_or(-1);
}

// Box 2 is selected with "c" and locked with "3". Waiting for blue in between keeps the locking
// key from arriving before the selection has taken effect.
void GameSession::SelectAndLock(int box) {
    ASSERT_GE(box, 0);
    Key(std::string(1, char('a' + box)));
    WaitForScreen("box " + std::to_string(box) + " selected",
                  [box](const QImage& s) { return boxColour(s, box) == Board::Blue; });
    Key(std::to_string(box + 1));
    WaitForScreen("box " + std::to_string(box) + " locked",
                  [box](const QImage& s) { return boxColour(s, box) == Board::Yellow; });
}

QImage GameSession::Screen() const {
    return grabScreen(displayName_);
}

// Polls until the predicate holds or the limit passes, with at least one look. A failed grab
// counts as not yet shown and is not passed to the predicate. Running out of time records a
// failure but does not end the test, and the caller gets the last screenshot, which may be null.
QImage GameSession::WaitForScreen(const std::string& what,
                                  const std::function<bool(const QImage&)>& shows,
                                  Milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    QImage screen;
    bool seen = false;
    do {
        screen = Screen();
        seen = !screen.isNull() && shows(screen);
        if (!seen)
            std::this_thread::sleep_for(PollInterval);
    } while (!seen && Clock::now() < deadline);
    Keep(screen, what);
    // The star in the reported name stands for the step number that Keep put in front of it.
    if (!seen)
        ADD_FAILURE() << "the screen did not show " << what << " within " << limit.count()
                      << " ms; last screenshot: " << keptName("*" + what) << ".png\ngame output:\n"
                      << Output();
    return screen;
}

// Numbers the shots in the order taken: a third one named "question 1" ends in
// "-03-question_1.png". A null image is dropped without using up a number.
void GameSession::Keep(const QImage& screen, const std::string& what) const {
    if (screen.isNull())
        return;
    char step[16];
    std::snprintf(step, sizeof step, "%02d-", ++keptShots_);
    screen.save(QString::fromStdString(keptName(step + what) + ".png"));
}

// Needs a running test, whose name it takes. Parameterised names hold slashes, which would
// otherwise be read as folders: "Files/Suite" and "Test/0" with "output" become
// "Files_Suite.Test_0-output".
std::string GameSession::keptName(const std::string& what) const {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + "-" + what;
    for (char& c : name)
        if (c == '/' || c == ' ')
            c = '_';
    return KeptFolder + "/" + name;
}

void GameSession::ExitWithStatusZero() {
    Key("alt+F4");
    const auto status = WaitForExit();
    ASSERT_TRUE(status);
    // The wait status is not the exit code: on Linux an exit with 1 reads 256 and a kill by signal
    // 9 reads 9, and both fail here.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    ExpectScreenGivenBack();
}

// On a timeout the game is left running and the result is empty; TearDown then ends it.
std::optional<int> GameSession::WaitForExit(Milliseconds limit) {
    const std::optional<int> status = game_->waitForExit(limit);
    if (!status)
        ADD_FAILURE() << "the game did not end within " << limit.count() << " ms";
    return status;
}

std::string GameSession::Output() const {
    std::ifstream in(outputPath_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool GameSession::PanelMapped() const {
    return isMapped(connection_->display, panel_);
}

std::optional<std::pair<unsigned long, QRect>> GameSession::GameWindow() const {
    Display* display = connection_->display;
    for (const TopLevel& top : mappedTopLevels(display)) {
        char* name = nullptr;
        // A window without a name leaves the pointer null, so it is checked before the comparison.
        // Xlib allocates the name, and it is freed for every window, matching or not, before the
        // loop is left.
        const bool game =
            XFetchName(display, top.window, &name) && name && std::string(name) == "Quorvex";
        if (name)
            XFree(name);
        if (game)
            return std::pair(top.window, QRect(top.attributes.x, top.attributes.y,
                                               top.attributes.width, top.attributes.height));
    }
    return std::nullopt;
}

// The test's own connection goes first so that losing the server hits the game and not the test
// process. Afterwards PanelMapped, GameWindow and DisplayClaimed can't be used, as they go through
// that connection.
void GameSession::StopServer() {
    connection_.reset();
    server_->stop();
}

// The claim is a selection named after the screen, "_QUORVEX_S0" for screen 0. The server drops a
// selection when its owner's connection ends, so a game that was killed holds no claim.
bool GameSession::DisplayClaimed() const {
    Display* display = connection_->display;
    const std::string selection = "_QUORVEX_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}

std::vector<pid_t> GameSession::GameChildren() const {
    std::vector<pid_t> children;
    DIR* processes = opendir("/proc");
    if (!processes)
        return children;
    while (const dirent* entry = readdir(processes)) {
        // Entries that are not process numbers turn into 0 and are passed over. A process that
        // ends during the walk has parent -1 and drops out too.
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid > 0 && parentOf(pid) == GamePid())
            children.push_back(pid);
    }
    closedir(processes);
    return children;
}

void GameSession::ExpectScreenGivenBack() const {
    ASSERT_TRUE(desktopBefore_) << "no game was started";
    // The game gives it back before it ends; its guardian within moments after.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    // The loop ends early once both layout and panel are back. The checks after it look again one
    // by one, so a failure names the part that is still wrong.
    while ((Layout() != *desktopBefore_ || !PanelMapped()) && Clock::now() < deadline)
        std::this_thread::sleep_for(PollInterval);
    EXPECT_EQ(Layout(), *desktopBefore_);
    if (kind_ == Server::ModeChanging) {
        EXPECT_EQ(Mode(), StartMode);
    }
    EXPECT_TRUE(PanelMapped()) << "the panel was not shown again";
}
