#pragma once

#include <optional>
#include <string>

// What decides where Qt would open its windows: the platform asked for, and the displays
// named by the environment. An empty value counts as not set, as Qt takes it.
struct DesktopEnvironment {
    std::string platform;       // QT_QPA_PLATFORM: "xcb", "wayland", "offscreen", a ';' list
    std::string display;        // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY

    static DesktopEnvironment current();
    // The X display the game opens its window on when Wayland is not at hand: DISPLAY, where
    // the X11 platform may run and no Wayland display is named; empty otherwise.
    std::string x11Display() const;
};

// Why the game cannot open its window on a desktop, in one line for standard error; nothing
// when it can. A platform asked for that is neither X11 nor Wayland is taken as it is. Opens
// and closes one X connection when the answer depends on whether the X server answers.
std::optional<std::string> MissingDesktop(const DesktopEnvironment& environment);
