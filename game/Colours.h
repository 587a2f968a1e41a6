#pragma once

#include <QColor>
#include <cstdint>

// Colours as 0xBBGGRR.
constexpr uint32_t ColourIdle = 0x800000;     // navy: the background and an idle answer box
constexpr uint32_t ColourSelected = 0xFF0000; // blue
constexpr uint32_t ColourLocked = 0x00FFFF;   // yellow
constexpr uint32_t ColourRight = 0x00FF00;    // green
constexpr uint32_t ColourWrong = 0x0000FF;    // red
constexpr uint32_t ColourText = 0xFFFFFF;     // white question and answer text
constexpr uint32_t ColourBlackText = 0x000000;

inline QColor fromBgr(uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
