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
    switch (guardian.ClaimDisplay(platform.displayName)) {
    case ScreenGuardian::Claim::Claimed:
        return true;
    case ScreenGuardian::Claim::Busy:
        return false;
    case ScreenGuardian::Claim::NoGuardian:
        break;
    }
    platform.ownClaim = std::make_unique<OwnDisplayClaim>(platform.displayName);
    return !platform.ownClaim->connection.isOpen() || platform.ownClaim->claim.Take();
}

} // namespace

PlatformScreen makePlatformScreen(ScreenGuardian& guardian) {
    PlatformScreen platform;
    platform.cursor = std::make_unique<QtCursorDisplay>();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        platform.displayName = qtDisplayName();
        platform.alreadyRunning = !claimDisplay(platform, guardian);
        if (!platform.alreadyRunning) {
            platform.display = XRandrDisplaySettings::open(platform.displayName, &guardian);
            platform.taskBar = X11TaskBarWindows::open(platform.displayName, &guardian);
        }
    }
    if (!platform.display)
        platform.display = std::make_unique<QtDisplaySettings>();
    if (!platform.taskBar)
        platform.taskBar = std::make_unique<NoTaskBarWindows>();
    return platform;
}
