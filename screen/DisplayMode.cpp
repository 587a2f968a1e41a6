/*
 * Fills mode records and converts pixel sizes to twips for the display-settings backends: a width
 * of 1920 pixels becomes 1920 * 15 = 28800 twips.
 */
#include "DisplayMode.h"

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
    return {float(pixels.width()) * TwipsPerPixel, float(pixels.height()) * TwipsPerPixel,
            TwipsPerPixel, TwipsPerPixel};
}
