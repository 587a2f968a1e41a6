#pragma once

#include "ScreenMode.h"

#include <string>

// Include this header last: Xlib's macros clash with Qt and with the screen headers.
#include <X11/Xlib.h>

// A connection of the test's own to an X server, so that what the test sees owes nothing to
// the code under test.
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

// A top-level window 1280x32 at the top of the screen; with `dock` it is a panel
// (_NET_WM_WINDOW_TYPE_DOCK), as a desktop's task bar is.
Window makeTestWindow(Display* display, bool dock, bool mapped);

bool isMapped(Display* display, Window window);
