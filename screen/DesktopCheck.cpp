#include "DesktopCheck.h"

#include "XConnection.h"

#include <cstdlib>
#include <sstream>

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Whether the platform list names `wanted` ("xcb" or "wayland", which also covers
// "wayland-egl" and the like); plugin arguments after ':' are left out.
bool names(const std::string& platforms, const std::string& wanted) {
    std::istringstream list(platforms);
    for (std::string entry; std::getline(list, entry, ';');)
        if (entry.substr(0, entry.find(':')).rfind(wanted, 0) == 0)
            return true;
    return false;
}

const char* const HowToGiveOne = "start it from the desktop, or set DISPLAY to a running X server";

} // namespace

DesktopEnvironment DesktopEnvironment::current() {
    return {variable("QT_QPA_PLATFORM"), variable("DISPLAY"), variable("WAYLAND_DISPLAY")};
}

std::optional<std::string> MissingDesktop(const DesktopEnvironment& environment) {
    const bool anyPlatform = environment.platform.empty();
    const bool x11 = anyPlatform || names(environment.platform, "xcb");
    const bool wayland = anyPlatform || names(environment.platform, "wayland");
    if (!x11 && !wayland)
        return std::nullopt;
    if (wayland && !environment.waylandDisplay.empty())
        return std::nullopt;
    if (x11 && !environment.display.empty()) {
        if (XConnection(environment.display).isOpen())
            return std::nullopt;
        return "Quorvex cannot reach the X display \"" + environment.display +
               "\" that DISPLAY names: " + HowToGiveOne + ".";
    }
    return std::string("Quorvex needs a graphical desktop (X11, or Wayland without the screen "
                       "takeover): ") +
           HowToGiveOne + ".";
}
