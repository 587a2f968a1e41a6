#pragma once

#include "XConnection.h"

#include <string>

// One game per display: the selection "_QUORVEX_S<screen>", owned through a window of its own
// on one connection, as a window manager owns WM_S0. The server drops the claim with the
// connection, however the process that held it ends.
class DisplayClaim {
public:
    explicit DisplayClaim(const XConnection& connection);
    ~DisplayClaim();
    DisplayClaim(const DisplayClaim&) = delete;
    DisplayClaim& operator=(const DisplayClaim&) = delete;

    // Claims the display unless another connection holds the claim; true when held here,
    // false also on a connection that did not open.
    bool Take();
    void Release();
    bool Held() const { return held_; }

    // The selection's name for the connection's default screen.
    static std::string SelectionName(const XConnection& connection);

private:
    const XConnection& connection_;
    XAtom selection_;
    XWindow owner_ = 0;
    bool held_ = false;
};

// A claim on a connection of its own, for a game that has no guardian to hold it.
struct OwnDisplayClaim {
    explicit OwnDisplayClaim(const std::string& displayName)
        : connection(displayName), claim(connection) {}
    XConnection connection;
    DisplayClaim claim;
};
