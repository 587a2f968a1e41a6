#pragma once

#include "DisplaySettings.h"

#include <QSize>

// One mode a display offers, as the display-settings backends list it.
struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t frequency = 0;
    bool operator==(const DisplayMode&) const = default;
};

// Writes `mode` into the members of the record that describe a mode (dmSize included),
// leaving the other members as they are.
void fillDevMode(DEVMODEA& record, const DisplayMode& mode);

// The game is laid out in device pixels at 96 dots per inch, whatever the desktop's scaling.
constexpr float TwipsPerPixel = 15;

// The screen's size in twips for a size in device pixels, at 15 twips to the pixel.
ScreenTwips screenTwips(QSize pixels);
