/*
 * Starts an Xorg or Xvfb process for a test and ends it again. start makes a temporary directory,
 * forks the server and reads the display number it reports through a pipe, then tries real
 * connections until one succeeds. On failure it keeps the ends of the output and log in failure_
 * and calls stop, which ends the process and removes the directory. The object owns both, and a
 * move hands them over.
 */
#include "XServer.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto startTimeout = std::chrono::seconds(30);
constexpr auto stopTimeout = std::chrono::seconds(10);

std::string tail(const std::string& path, std::size_t lines) {
    std::ifstream in(path);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    std::ostringstream out;
    for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
        out << "    " << all[i] << "\n";
    return out.str();
}

// Reads the display number the server writes once it accepts connections; -1 if it
// ends or does not answer in time.
int readDisplayNumber(int fd) {
    std::string text;
    const auto deadline = Clock::now() + startTimeout;
    while (Clock::now() < deadline) {
        pollfd watched{fd, POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // A timeout or an interrupted wait goes back to the deadline check.
        if (poll(&watched, 1, int(left.count())) <= 0)
            continue;
        char buffer[16];
        const ssize_t count = read(fd, buffer, sizeof buffer);
        // End of file means that the server closed its end without finishing the number.
        if (count <= 0)
            return -1;
        // The number may arrive in pieces, so "1" is not taken for the whole of "12" before the
        // newline has come.
        text.append(buffer, std::size_t(count));
        if (text.find('\n') != std::string::npos)
            return std::atoi(text.c_str());
    }
    return -1;
}

bool acceptsConnections(const std::string& display) {
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return false;
    XCloseDisplay(connection);
    return true;
}

} // namespace

XServer XServer::xorgDummy(const std::string& configPath) {
    XServer server;
    // -noreset keeps the server from resetting when its last client leaves, as happens after each
    // probe by acceptsConnections. @DIR@ stands for the directory that start has yet to make.
    server.start({"Xorg", "-config", configPath, "-noreset", "-nolisten", "tcp", "-logfile",
                  "@DIR@/Xorg.log"});
    return server;
}

XServer XServer::xvfb(const std::string& screen) {
    XServer server;
    server.start({"Xvfb", "-screen", "0", screen, "-noreset", "-nolisten", "tcp"});
    return server;
}

void XServer::start(std::vector<std::string> arguments) {
    char directoryTemplate[] = "/tmp/quorvex-xserver-XXXXXX";
    if (!mkdtemp(directoryTemplate)) {
        failure_ = "no temporary directory";
        return;
    }
    directory_ = directoryTemplate;
    for (std::string& argument : arguments)
        if (argument.rfind("@DIR@", 0) == 0)
            argument.replace(0, 5, directory_);

    int ready[2];
    // Close-on-exec keeps children started by other threads from inheriting the write end, which
    // would hold back the end of file if the server died.
    if (pipe2(ready, O_CLOEXEC) != 0) {
        failure_ = "no pipe";
        return;
    }
    const std::string readyFd = std::to_string(ready[1]);
    // Goes in before argv is built, since argv points into these strings and a later insertion
    // could leave its pointers dangling.
    arguments.insert(arguments.begin() + 1, {"-displayfd", readyFd});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string outputPath = directory_ + "/output.txt";
    // Taken before the fork so that the child can tell whether its parent has already died; the
    // death signal covers only a death after prctl.
    const pid_t parent = getpid();

    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls until exec: the parent may run other threads.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        // Clears close-on-exec in the child alone, so the server inherits the descriptor named
        // after -displayfd.
        fcntl(ready[1], F_SETFD, 0);
        const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        // Reached when exec fails; the text lands in output.txt and so in failure_.
        const char notFound[] = "the server program could not be run (not installed?)\n";
        if (write(STDERR_FILENO, notFound, sizeof notFound - 1) < 0)
            _exit(126);
        _exit(127);
    }
    // The parent must drop its own write end, or readDisplayNumber would see no end of file when
    // the server dies.
    close(ready[1]);
    if (child < 0) {
        close(ready[0]);
        failure_ = "fork failed";
        return;
    }
    pid_ = child;
    displayNumber_ = readDisplayNumber(ready[0]);
    close(ready[0]);
    const auto deadline = Clock::now() + startTimeout;
    while (displayNumber_ >= 0 && !acceptsConnections(display()) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Checked again because the loop above also ends at the deadline.
    if (displayNumber_ >= 0 && acceptsConnections(display()))
        return;

    // The files are read before stop removes their directory.
    failure_ = arguments.front() + " did not start.\n  output:\n" + tail(outputPath, 15);
    if (std::filesystem::exists(directory_ + "/Xorg.log"))
        failure_ += "  log:\n" + tail(directory_ + "/Xorg.log", 15);
    stop();
}

// May be called repeatedly: an ended process and a removed directory are both marked as gone.
// displayNumber_ keeps its value.
void XServer::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        const auto deadline = Clock::now() + stopTimeout;
        int status = 0;
        // Zero means that the child still runs. After ten seconds it is killed, and the blocking
        // wait then reaps it so that no zombie remains.
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The number may be reused by another process once the child is reaped, so it must not be
        // signalled again.
        pid_ = -1;
    }
    if (!directory_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
        directory_.clear();
    }
}

XServer::XServer(XServer&& other) noexcept
    : pid_(other.pid_), displayNumber_(other.displayNumber_),
      directory_(std::move(other.directory_)), failure_(std::move(other.failure_)) {
    // Without this the source's destructor would end the server that now belongs to the new
    // object. The string is cleared because a moved-from string has no promised content.
    other.pid_ = -1;
    other.directory_.clear();
}

XServer& XServer::operator=(XServer&& other) noexcept {
    if (this != &other) {
        // Ends the server held so far before its process number is overwritten.
        stop();
        pid_ = other.pid_;
        displayNumber_ = other.displayNumber_;
        directory_ = std::move(other.directory_);
        failure_ = std::move(other.failure_);
        other.pid_ = -1;
        other.directory_.clear();
    }
    return *this;
}

XServer::~XServer() {
    stop();
}
