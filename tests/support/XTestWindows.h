#pragma once

#include <X11/Xlib.h> // last in every includer: its macros clash with Qt and the screen headers
#include <ostream>
#include <string>

// What a test sees of an X server through a connection of its own, so that what it sees owes
// nothing to the code under test: the display mode in force, and panels (dock windows).
class TestConnection {
public:
    explicit TestConnection(const std::string& name) : display(XOpenDisplay(name.c_str())) {}
    ~TestConnection() {
        if (display)
            XCloseDisplay(display);
    }
    TestConnection(const TestConnection&) = delete;
    TestConnection& operator=(const TestConnection&) = delete;
    Display* display;
};

struct ScreenMode {
    int width = 0;
    int height = 0;
    int rate = 0;
    bool operator==(const ScreenMode&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ScreenMode& mode);

// The size and refresh rate of the display, asked afresh over a new connection.
ScreenMode modeInForce(const std::string& displayName);

// A top-level window 1280x32 at the top of the screen; with `dock` it is a panel
// (_NET_WM_WINDOW_TYPE_DOCK), as a desktop's task bar is.
Window makeTestWindow(Display* display, bool dock, bool mapped);

bool isMapped(Display* display, Window window);
