#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program the test starts, with its own environment additions, working folder and output
// file. Only this process is ever signalled; one still running when the object goes is killed.
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> environment; // "NAME=value", added to the test's own
        std::string workingDirectory;         // empty: the test's own
        std::string outputPath;               // standard output and error; empty: /dev/null
        std::optional<uid_t> user;            // run as this user (and its group of the same id)
    };

    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    void signal(int number);
    // The wait status once the process has ended, or nothing when it is still running after
    // `limit`.
    std::optional<int> waitForExit(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a helper program to its end (at most `limit`) and gives its exit status; -1 when it
// did not end in time or did not exit normally.
int runToEnd(const std::vector<std::string>& argv, const ChildProcess::Options& options,
             std::chrono::milliseconds limit = std::chrono::seconds(10));
