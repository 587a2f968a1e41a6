#include "PlatformScreen.h"

#include "NoTaskBarWindows.h"
#include "QtCursorDisplay.h"
#include "QtDisplaySettings.h"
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

} // namespace

PlatformScreen makePlatformScreen() {
    PlatformScreen platform;
    platform.cursor = std::make_unique<QtCursorDisplay>();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const std::string displayName = qtDisplayName();
        platform.display = XRandrDisplaySettings::open(displayName);
        platform.taskBar = X11TaskBarWindows::open(displayName);
    }
    if (!platform.display)
        platform.display = std::make_unique<QtDisplaySettings>();
    if (!platform.taskBar)
        platform.taskBar = std::make_unique<NoTaskBarWindows>();
    return platform;
}
