#include "DevicePixels.h"

#include <QByteArray>
#include <QtGlobal>

void UseDevicePixels() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
    qputenv("QT_FONT_DPI", QByteArrayLiteral("96"));
    // Scale factors given by hand apply even with the scaling off.
    for (const char* factor : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                               "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_USE_PHYSICAL_DPI"})
        qunsetenv(factor);
}
