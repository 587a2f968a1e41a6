#pragma once

#include "BgrColour.h"

#include <QWidget>
#include <cstdint>

// Colours as 0xBBGGRR.
constexpr uint32_t ColourIdle = 0x800000;     // navy: the background and an idle answer box
constexpr uint32_t ColourSelected = 0xFF0000; // blue
constexpr uint32_t ColourLocked = 0x00FFFF;   // yellow
constexpr uint32_t ColourRight = 0x00FF00;    // green
constexpr uint32_t ColourWrong = 0x0000FF;    // red
constexpr uint32_t ColourText = 0xFFFFFF;     // white question and answer text
constexpr uint32_t ColourBlackText = 0x000000;

// Fills a window's background with `colour`.
inline void SetBackground(QWidget& window, uint32_t colour) {
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, fromBgr(colour));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}
