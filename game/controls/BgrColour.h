/*
 * Converts between QColor and 0xBBGGRR numbers, ignoring alpha: 0x800000 gives red 0, green 0,
 * blue 128, and back.
 */
#pragma once

#include <QColor>
#include <cstdint>

// Colours are 24-bit values stored as 0xBBGGRR.
inline QColor fromBgr(uint32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

inline uint32_t toBgr(const QColor& colour) {
    return static_cast<uint32_t>(colour.red()) | static_cast<uint32_t>(colour.green()) << 8 |
           static_cast<uint32_t>(colour.blue()) << 16;
}
