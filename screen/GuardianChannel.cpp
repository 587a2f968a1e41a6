/*
 * Sends and receives single packets on a socket, retrying calls that a signal interrupts.
 */
#include "GuardianChannel.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace GuardianChannel {

bool Send(int socket, std::string_view message) {
    for (;;) {
        // Without MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE, which by default
        // ends the process, instead of returning an error.
        const ssize_t sent = send(socket, message.data(), message.size(), MSG_NOSIGNAL);
        if (sent >= 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

std::optional<std::string> Receive(int socket, int timeoutMs) {
    pollfd watched{socket, POLLIN, 0};
    int ready = 0;
    while ((ready = poll(&watched, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    if (ready <= 0)
        return std::nullopt;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = recv(socket, buffer, sizeof buffer, 0)) < 0 && errno == EINTR) {
    }
    // Zero is how recv reports a closed peer.
    if (got <= 0)
        return std::nullopt;
    return std::string(buffer, std::size_t(got));
}

} // namespace GuardianChannel
