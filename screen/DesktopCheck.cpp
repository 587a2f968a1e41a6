/*
 * Decides from three environment variables whether a window can open, and words the reason when it
 * cannot. Wayland takes precedence over X11 where both are possible, and an X server is contacted
 * only when the answer depends on it.
 */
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
    // For "wayland-egl;xcb:arg" the entries compare as "wayland-egl" and "xcb". The rfind from
    // position 0 is a prefix test, so "wayland" matches the first.
    for (std::string entry; std::getline(list, entry, ';');)
        if (entry.substr(0, entry.find(':')).rfind(wanted, 0) == 0)
            return true;
    return false;
}

bool mayRunOn(const DesktopEnvironment& environment, const std::string& platform) {
    return environment.platform.empty() || names(environment.platform, platform);
}

bool waylandAtHand(const DesktopEnvironment& environment) {
    return mayRunOn(environment, "wayland") && !environment.waylandDisplay.empty();
}

const char* const HowToGiveOne = "start it from the desktop, or set DISPLAY to a running X server";

} // namespace

DesktopEnvironment DesktopEnvironment::current() {
    return {variable("QT_QPA_PLATFORM"), variable("DISPLAY"), variable("WAYLAND_DISPLAY")};
}

std::string DesktopEnvironment::x11Display() const {
    // With DISPLAY ":0" and WAYLAND_DISPLAY "wayland-0", no platform asked for gives an empty
    // result, while "xcb" gives ":0".
    return mayRunOn(*this, "xcb") && !waylandAtHand(*this) ? display : std::string();
}

std::optional<std::string> MissingDesktop(const DesktopEnvironment& environment) {
    if (!mayRunOn(environment, "xcb") && !mayRunOn(environment, "wayland"))
        return std::nullopt;
    if (waylandAtHand(environment))
        return std::nullopt;
    if (const std::string display = environment.x11Display(); !display.empty()) {
        if (XConnection(display).isOpen())
            return std::nullopt;
        return "Quorvex cannot reach the X display \"" + display +
               "\" that DISPLAY names: " + HowToGiveOne + ".";
    }
    // Also reached when only "wayland" is asked for and WAYLAND_DISPLAY is empty, even if DISPLAY
    // is set.
    return std::string("Quorvex needs a graphical desktop (X11, or Wayland without the screen "
                       "takeover): ") +
           HowToGiveOne + ".";
}
