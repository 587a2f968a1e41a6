#include "DisplayMode.h"

#include <QGuiApplication>
#include <QScreen>

void fillDevMode(DEVMODEA& record, const DisplayMode& mode) {
    record.dmSize = sizeof(DEVMODEA);
    record.dmDriverExtra = 0;
    record.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    record.dmBitsPerPel = mode.bitsPerPixel;
    record.dmPelsWidth = mode.width;
    record.dmPelsHeight = mode.height;
    record.dmDisplayFlags = 0;
    record.dmDisplayFrequency = mode.frequency;
}

ScreenTwips screenTwips(QSize pixels) {
    constexpr float twipsPerInch = 1440;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const float dpiX = screen ? float(screen->logicalDotsPerInchX()) : 96;
    const float dpiY = screen ? float(screen->logicalDotsPerInchY()) : 96;
    const float perPixelX = twipsPerInch / dpiX;
    const float perPixelY = twipsPerInch / dpiY;
    return {float(pixels.width()) * perPixelX, float(pixels.height()) * perPixelY, perPixelX,
            perPixelY};
}
