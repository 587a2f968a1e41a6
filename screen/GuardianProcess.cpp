#include "GuardianProcess.h"

#include "DisplayClaim.h"
#include "GuardianChannel.h"
#include "PrimaryLayout.h"
#include "RandrPrimary.h"
#include "X11TaskBarWindows.h"
#include "XConnection.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <memory>
#include <optional>
#include <poll.h>
#include <sstream>
#include <vector>

namespace {

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// What the game has said it takes.
struct Taken {
    std::optional<PrimaryLayout> before; // the primary as it was before the game's first change
    std::optional<PrimaryLayout> after;  // as the game's latest change leaves it
    std::vector<XWindow> panels;

    void hear(const std::string& message) {
        if (startsWith(message, GuardianChannel::Mode)) {
            const std::string layouts = message.substr(GuardianChannel::Mode.size());
            const std::size_t split = layouts.find(';');
            if (split == std::string::npos)
                return;
            const auto from = PrimaryLayout::FromText(std::string_view(layouts).substr(0, split));
            const auto to = PrimaryLayout::FromText(std::string_view(layouts).substr(split + 1));
            if (!from || !to)
                return;
            if (!before)
                before = from;
            after = to;
        } else if (startsWith(message, GuardianChannel::Panels)) {
            std::istringstream ids(message.substr(GuardianChannel::Panels.size()));
            for (XWindow panel; ids >> panel;)
                panels.push_back(panel);
        }
    }

    // The primary goes back only while it is as the game left it; the screen's size only while
    // nobody else has changed it.
    void giveBack(const XConnection& connection) const {
        const RandrPrimary primary(connection);
        if (before && after) {
            const std::optional<PrimaryState> now = primary.Read();
            if (now && now->layout.crtc == after->crtc) {
                PrimaryLayout wanted = *before;
                if (now->layout.screen != after->screen)
                    wanted.screen = now->layout.screen;
                primary.Apply(wanted);
            }
        }
        ShowPanelsHiddenByGame(connection, panels);
    }
};

// Handles what has arrived for the guardian's own X connection; Xlib ends the guardian there
// should the server have gone.
void drainEvents(const XConnection& connection) {
    Display* display = connection.display();
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

} // namespace

void ServeGame(int socket) {
    std::unique_ptr<XConnection> connection;
    std::unique_ptr<DisplayClaim> claim;
    Taken taken;
    for (;;) {
        pollfd watched[2] = {
            {socket, POLLIN, 0},
            {connection ? ConnectionNumber(connection->display()) : -1, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (connection && watched[1].revents)
            drainEvents(*connection);
        if (!watched[0].revents)
            continue;
        const std::optional<std::string> message = GuardianChannel::Receive(socket, 0);
        if (!message)
            break; // the game has gone
        if (startsWith(*message, GuardianChannel::Claim) && !connection) {
            connection =
                std::make_unique<XConnection>(message->substr(GuardianChannel::Claim.size()));
            if (!connection->isOpen()) {
                GuardianChannel::Send(socket, GuardianChannel::Unreachable);
                return;
            }
            claim = std::make_unique<DisplayClaim>(*connection);
            if (!claim->Take()) {
                GuardianChannel::Send(socket, GuardianChannel::Busy);
                return;
            }
            GuardianChannel::Send(socket, GuardianChannel::Claimed);
        } else if (*message == GuardianChannel::GivenBack) {
            if (claim)
                claim->Release();
            GuardianChannel::Send(socket, GuardianChannel::Released);
            return;
        } else {
            taken.hear(*message);
        }
    }
    if (!connection)
        return;
    // Given back and let go in one grab: whoever sees the desktop back also finds it free.
    const ServerGrab grab(*connection);
    taken.giveBack(*connection);
    claim->Release();
}
