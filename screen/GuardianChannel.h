#pragma once

#include <optional>
#include <string>
#include <string_view>

// The messages between a game and its guardian, one per packet of a local sequenced-packet
// socket pair. The guardian learns that the game has gone when the socket closes.
namespace GuardianChannel {

// Game to guardian.
constexpr std::string_view Claim = "claim ";   // + the X display's name
constexpr std::string_view Mode = "mode ";     // + the layout before, ";", the layout after
constexpr std::string_view Panels = "panels "; // + the ids of the panels about to be hidden
constexpr std::string_view GivenBack = "given back";
// Guardian to game.
constexpr std::string_view Claimed = "claimed";
constexpr std::string_view Busy = "busy"; // another game holds the display
constexpr std::string_view Unreachable = "unreachable";
constexpr std::string_view Released = "released"; // the claim is gone; the guardian ends

// Sends one message; false when the other side has gone.
bool Send(int socket, std::string_view message);
// The next message; nothing when the other side has gone or, with `timeoutMs` of 0 or more,
// when none came within that time.
std::optional<std::string> Receive(int socket, int timeoutMs = -1);

} // namespace GuardianChannel
