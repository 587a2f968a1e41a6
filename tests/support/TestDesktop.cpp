/*
 * Arranges a test's X display by running xrandr and xrdb as child processes with DISPLAY set to
 * it. Success is judged by an exit code of 0.
 */
#include "TestDesktop.h"

#include "ChildProcess.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace TestDesktop {

namespace {

int runOn(const std::string& displayName, const std::vector<std::string>& argv) {
    ChildProcess::Options options;
    options.environment = {"DISPLAY=" + displayName};
    return runToEnd(argv, options);
}

} // namespace

bool Xrandr(const std::string& displayName, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"xrandr"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runOn(displayName, argv) == 0;
}

bool AddSecondMonitor(const std::string& displayName, const std::string& where) {
    // The mode must be added to the output before it can be selected, and a failure here skips the
    // second call.
    return Xrandr(displayName, {"--addmode", "DUMMY1", "800x600"}) &&
           Xrandr(displayName, {"--output", "DUMMY1", "--mode", "800x600", where, "DUMMY0"});
}

bool MergeResources(const std::string& displayName, const std::string& lines) {
    char path[] = "/tmp/quorvex-resources-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return false;
    close(fd);
    // mkstemp has already created the file, so it is reopened by name. The temporary stream closes
    // at the end of this statement, so xrdb finds the whole text on disk.
    std::ofstream(path) << lines << "\n";
    const bool merged = runOn(displayName, {"xrdb", "-merge", path}) == 0;
    std::remove(path);
    return merged;
}

} // namespace TestDesktop
