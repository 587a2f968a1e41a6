#pragma once

#include <ostream>
#include <string>
#include <vector>

// The display mode of the primary monitor, as a test sees it over a connection of its own.
struct ScreenMode {
    int width = 0;
    int height = 0;
    int rate = 0; // whole hertz
    bool operator==(const ScreenMode&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ScreenMode& mode);

// The size and refresh rate of the primary monitor, asked afresh over a new connection.
ScreenMode modeInForce(const std::string& displayName);

// One output of the X screen.
struct OutputState {
    std::string name;
    bool connected = false;
    unsigned long mode = 0; // the RandR mode in force; 0 while the output is off
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const OutputState&) const = default;
};

// The whole desktop: the X screen's size and every output, the primary named.
struct DesktopLayout {
    int width = 0;
    int height = 0;
    int mmWidth = 0;
    int mmHeight = 0;
    std::string primary;
    std::vector<OutputState> outputs;
    bool operator==(const DesktopLayout&) const = default;

    const OutputState* output(const std::string& name) const;
    const OutputState& primaryOutput() const;
};

std::ostream& operator<<(std::ostream& out, const DesktopLayout& layout);

// The desktop as the server has it, asked afresh over a new connection.
DesktopLayout desktopLayout(const std::string& displayName);
