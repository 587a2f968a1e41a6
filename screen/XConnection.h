#pragma once

#include <string>

// Xlib's header clashes with Qt's (it defines Bool, Status and None as macros), so headers
// name its types without it.
struct _XDisplay;
using XDisplay = _XDisplay;
using XWindow = unsigned long;
using XAtom = unsigned long;

// A connection of our own to an X server. An X error on it (a window that vanished, a
// value the server refuses) is ignored rather than ending the program, so every request
// made through it is checked beforehand or judged by its reply.
class XConnection {
public:
    // `displayName` empty: the DISPLAY environment variable.
    explicit XConnection(const std::string& displayName);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    XDisplay* display() const { return display_; }
    XWindow root() const;
    XAtom atom(const char* name) const;

private:
    XDisplay* display_ = nullptr;
};

// While it lives, the server handles the requests of this connection alone, so other programs
// see a change made of several requests as one.
class ServerGrab {
public:
    explicit ServerGrab(const XConnection& connection);
    ~ServerGrab();
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    const XConnection& connection_;
};
