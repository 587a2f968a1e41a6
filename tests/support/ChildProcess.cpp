/*
 * Starts a program with fork and execvpe, then polls, signals and reaps it. The constructor builds
 * the argument and environment arrays in the parent, so the child only has to set up its own
 * process and exec. waitForExit reaps the process and keeps its wait status in status_. While
 * status_ is empty and pid_ is positive, signal and the destructor may still send to that pid;
 * afterwards the system could give the number to another process.
 */
#include "ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    // Everything the child needs is prepared here: after fork only async-signal-safe calls.
    std::vector<std::string> arguments = argv;
    // These pointers lead into the strings of `arguments`, which must stay unchanged until the
    // exec.
    std::vector<char*> args;
    for (std::string& argument : arguments)
        args.push_back(argument.data());
    args.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool replaced = false;
        // Names are compared up to the '=': an added "HOME=/tmp" drops an inherited "HOME=/root",
        // so the child doesn't get both.
        for (const std::string& added : options.environment)
            replaced = replaced || added.substr(0, added.find('=')) == name;
        if (!replaced)
            variables.push_back(variable);
    }
    variables.insert(variables.end(), options.environment.begin(), options.environment.end());
    std::vector<char*> env;
    for (std::string& variable : variables)
        env.push_back(variable.data());
    env.push_back(nullptr);
    const std::string output = options.outputPath.empty() ? "/dev/null" : options.outputPath;
    const pid_t parent = getpid();

    pid_ = fork();
    // A failed fork also returns here with pid_ at -1. The pid_ > 0 tests keep that value from
    // kill, where -1 addresses every process it may signal.
    if (pid_ != 0)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before the prctl would trigger no death signal, so a changed parent pid
    // ends the child.
    if (getppid() != parent)
        _exit(127);
    setpgid(0, 0); // its own group, so a key press sent to the test's terminal misses it
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0)
        _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
        _exit(126);
    // The groups go first, because after setuid an ordinary user may no longer change them.
    if (options.user &&
        (setgroups(0, nullptr) != 0 || setgid(*options.user) != 0 || setuid(*options.user) != 0))
        _exit(126);
    execvpe(args[0], args.data(), env.data());
    // Reached only when the exec failed. _exit skips the exit handlers and stdio buffers copied
    // from the test.
    _exit(127);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

bool ChildProcess::running() {
    return !waitForExit(std::chrono::milliseconds(0));
}

void ChildProcess::signal(int number) {
    if (pid_ > 0 && !status_)
        kill(pid_, number);
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0 && !status_) {
        int status = 0;
        const pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) {
            status_ = status;
            break;
        }
        // Tested after waitpid, so a limit of 0 still polls once, as running() needs.
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

int runToEnd(const std::vector<std::string>& argv, const ChildProcess::Options& options,
             std::chrono::milliseconds limit) {
    ChildProcess helper(argv, options);
    const std::optional<int> status = helper.waitForExit(limit);
    // A helper past its limit is killed by its destructor on return.
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}
