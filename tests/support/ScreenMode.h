#pragma once

#include <ostream>
#include <string>

// The display mode in force on an X server, as a test sees it over a connection of its own.
struct ScreenMode {
    int width = 0;
    int height = 0;
    int rate = 0;
    bool operator==(const ScreenMode&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ScreenMode& mode);

// The size and refresh rate of the display, asked afresh over a new connection.
ScreenMode modeInForce(const std::string& displayName);
