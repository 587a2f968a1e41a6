#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// An X server of a test's own, on a display number the server itself finds free. It is
// stopped when the object goes (only its own process is signalled), and it also ends
// should the test process die first.
class XServer {
public:
    // Xorg with the dummy video driver and the configuration at `configPath` (an absolute
    // path; Xorg takes one only from root). No hardware needed.
    static XServer xorgDummy(const std::string& configPath);
    // Xvfb with one screen of `screen` ("WIDTHxHEIGHTxDEPTH").
    static XServer xvfb(const std::string& screen = "1024x768x24");

    XServer(XServer&& other) noexcept;
    XServer& operator=(XServer&& other) noexcept;
    ~XServer();

    bool running() const { return pid_ > 0; }
    // Why the server did not start, with the end of its output and log.
    const std::string& failure() const { return failure_; }
    std::string display() const {
        std::string name = ":"; // appended, not ":" + ...: GCC 12's false -Wrestrict warning
        name += std::to_string(displayNumber_);
        return name;
    }
    int displayNumber() const { return displayNumber_; }
    pid_t pid() const { return pid_; }
    void stop();

private:
    XServer() = default;
    void start(std::vector<std::string> arguments);

    pid_t pid_ = -1;
    int displayNumber_ = -1;
    std::string directory_; // output and log of the server
    std::string failure_;
};
