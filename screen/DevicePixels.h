#pragma once

// Lays the program out in device pixels with texts at their sizes on a 96-DPI screen,
// whatever the desktop's scaling (Xft.dpi, QT_SCALE_FACTOR and the like): turns Qt's
// high-DPI scaling off and fixes the font DPI. Call before the QApplication is made.
void UseDevicePixels();
