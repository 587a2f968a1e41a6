/*
 * Chooses the display, task bar and cursor backends for the running Qt platform. On xcb it first
 * settles who holds the display, through the guardian or a claim of its own, and only then takes
 * the X11 backends, which a worker thread may already have opened. Whatever is still missing at
 * the end is filled with a backend that changes nothing, so callers get non-null pointers on every
 * path.
 */
#include "PlatformScreen.h"

#include "NoTaskBarWindows.h"
#include "QtCursorDisplay.h"
#include "QtDisplaySettings.h"
#include "ScreenGuardian.h"
#include "X11TaskBarWindows.h"
#include "XRandrDisplaySettings.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h> // last: its macros clash with Qt
#include <functional>

namespace {

// The X display Qt runs on (it may come from -display rather than DISPLAY).
std::string qtDisplayName() {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (Display* display = x11->display())
            return XDisplayString(display);
    return {};
}

// Whether this game may take the display: no other game holds it.
bool claimDisplay(PlatformScreen& platform, ScreenGuardian& guardian) {
    // Only NoGuardian falls through to a claim made here; the other two answers are final.
    switch (guardian.ClaimDisplay(platform.displayName)) {
    case ScreenGuardian::Claim::Claimed:
        return true;
    case ScreenGuardian::Claim::Busy:
        return false;
    case ScreenGuardian::Claim::NoGuardian:
        break;
    }
    platform.ownClaim = std::make_unique<OwnDisplayClaim>(platform.displayName);
    // A connection that did not open cannot tell of another game, so it counts as free and does
    // not stop the start.
    return !platform.ownClaim->connection.isOpen() || platform.ownClaim->claim.Take();
}

X11BackendsAhead::Backends openX11Backends(const std::string& displayName,
                                           ScreenGuardian& guardian) {
    return {XRandrDisplaySettings::open(displayName, &guardian),
            X11TaskBarWindows::open(displayName, &guardian)};
}

} // namespace

X11BackendsAhead::X11BackendsAhead(std::string displayName, ScreenGuardian& guardian)
    : displayName_(std::move(displayName)), guardian_(guardian) {
    // With an empty name the future stays invalid, and Take opens the backends on the calling
    // thread.
    if (!displayName_.empty())
        opening_ =
            std::async(std::launch::async, openX11Backends, displayName_, std::ref(guardian_));
}

X11BackendsAhead::~X11BackendsAhead() = default;

X11BackendsAhead::Backends X11BackendsAhead::Take(const std::string& displayName) {
    // get() waits for the thread and empties the future, so a second call finds it invalid and
    // opens a fresh pair.
    if (opening_.valid() && displayName == displayName_)
        return opening_.get();
    return openX11Backends(displayName, guardian_);
}

PlatformScreen makePlatformScreen(ScreenGuardian& guardian, X11BackendsAhead& x11) {
    PlatformScreen platform;
    platform.cursor = std::make_unique<QtCursorDisplay>();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        platform.displayName = qtDisplayName();
        platform.alreadyRunning = !claimDisplay(platform, guardian);
        if (!platform.alreadyRunning) {
            X11BackendsAhead::Backends backends = x11.Take(platform.displayName);
            platform.display = std::move(backends.display);
            platform.taskBar = std::move(backends.taskBar);
        }
    }
    if (!platform.display)
        platform.display = std::make_unique<QtDisplaySettings>();
    if (!platform.taskBar)
        platform.taskBar = std::make_unique<NoTaskBarWindows>();
    return platform;
}
