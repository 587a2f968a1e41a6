#include "ChildProcess.h"
#include "QuestionDatabaseFixture.h"

#include <QFile>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace {

// A display number on which no X server of this machine listens. (The names are built up
// piece by piece: GCC 12 warns falsely of overlapping copies in "literal" + string.)
std::string unusedDisplay() {
    for (int number = 900;; ++number) {
        const std::string digits = std::to_string(number);
        std::string socket = "/tmp/.X11-unix/X";
        socket += digits;
        std::string lock = "/tmp/.X";
        lock += digits;
        lock += "-lock";
        if (!std::filesystem::exists(socket) && !std::filesystem::exists(lock))
            return ":" + digits;
    }
}

struct Desktop {
    const char* name;
    std::string display; // DISPLAY as the game is started with it
    const char* told;    // what its one line must say
};

void PrintTo(const Desktop& value, std::ostream* out) {
    *out << value.name;
}

class MissingDesktop : public testing::TestWithParam<Desktop> {};

TEST_P(MissingDesktop, IsToldInOneLineAndTheGameEndsWithStatusOneBeforeOpeningTheDatabase) {
    QuestionDatabaseFixture play; // the play folder; no db1.mdb in it
    const std::string outputPath = play.folder().toStdString() + "/output.txt";
    ChildProcess::Options options;
    options.environment = {"DISPLAY=" + GetParam().display, "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};
    options.workingDirectory = play.folder().toStdString();
    options.outputPath = outputPath;

    ChildProcess game({QUORVEX_GAME_BINARY}, options);
    const auto status = game.waitForExit(std::chrono::seconds(10));
    ASSERT_TRUE(status) << "the game is still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "wait status " << *status;

    std::ifstream output(outputPath);
    std::stringstream text;
    text << output.rdbuf();
    EXPECT_EQ(text.str().find('\n'), text.str().size() - 1) << "not one line:\n" << text.str();
    EXPECT_NE(text.str().find(GetParam().told), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("set DISPLAY"), std::string::npos) << text.str();
    EXPECT_FALSE(QFile::exists(play.path())) << "a database was created";
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, MissingDesktop,
    testing::Values(Desktop{"NoDisplayAtAll", "", "needs a graphical desktop (X11, or Wayland"},
                    Desktop{"UnreachableXServer", unusedDisplay(), "cannot reach the X display"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
