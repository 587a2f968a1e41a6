#include "ScreenGuardian.h"

#include "GuardianChannel.h"
#include "GuardianProcess.h"

#include <X11/Xlib.h>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int ReplyTimeoutMs = 5000;

// Xlib's default ends the process with a message; a guardian whose server has gone simply
// has nothing left to guard.
int endWithTheServer(Display*) {
    _exit(0);
}

[[noreturn]] void runGuardian(int socket) {
    // A session of its own: the terminal's hangup, Ctrl+C and Ctrl+\ reach the game, not it.
    setsid();
    signal(SIGPIPE, SIG_IGN);
    XSetIOErrorHandler(endWithTheServer);
    ServeGame(socket);
    _exit(0);
}

} // namespace

ScreenGuardian ScreenGuardian::Start() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return ScreenGuardian(-1);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        runGuardian(ends[1]);
    }
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return ScreenGuardian(-1);
    }
    return ScreenGuardian(ends[0]);
}

ScreenGuardian::ScreenGuardian(ScreenGuardian&& other) noexcept : socket_(other.socket_) {
    other.socket_ = -1;
}

ScreenGuardian::~ScreenGuardian() {
    if (socket_ >= 0)
        close(socket_);
}

ScreenGuardian::Claim ScreenGuardian::ClaimDisplay(const std::string& displayName) {
    if (socket_ < 0 ||
        !GuardianChannel::Send(socket_, std::string(GuardianChannel::Claim) + displayName))
        return Claim::NoGuardian;
    const auto reply = GuardianChannel::Receive(socket_, ReplyTimeoutMs);
    if (reply == GuardianChannel::Claimed)
        return Claim::Claimed;
    if (reply == GuardianChannel::Busy)
        return Claim::Busy;
    // A guardian that cannot reach the display guards nothing: let it go.
    close(socket_);
    socket_ = -1;
    return Claim::NoGuardian;
}

void ScreenGuardian::ModeChanging(const PrimaryLayout& before, const PrimaryLayout& after) {
    if (socket_ >= 0)
        GuardianChannel::Send(socket_, std::string(GuardianChannel::Mode) + before.ToText() + ";" +
                                           after.ToText());
}

void ScreenGuardian::PanelsHiding(const std::vector<XWindow>& panels) {
    if (socket_ < 0)
        return;
    std::string message(GuardianChannel::Panels);
    for (XWindow panel : panels)
        message += std::to_string(panel) + " ";
    GuardianChannel::Send(socket_, message);
}

void ScreenGuardian::GivenBack() {
    if (socket_ < 0 || !GuardianChannel::Send(socket_, GuardianChannel::GivenBack))
        return;
    GuardianChannel::Receive(socket_, ReplyTimeoutMs); // "released", or the guardian is gone
    close(socket_);
    socket_ = -1;
}
