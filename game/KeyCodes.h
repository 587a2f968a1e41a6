#pragma once

#include <cstdint>

// Key codes of the key dispatch: the physical key, whatever Shift, Caps Lock or the layout type.
constexpr int16_t KeyBackspace = 8;
constexpr int16_t KeyEscape = 27;
constexpr int16_t KeyPageUp = 33;
constexpr int16_t KeyPageDown = 34;
constexpr int16_t Key1 = 49; // top-row digits 1 to 4 are 49 to 52
constexpr int16_t KeyA = 65; // letters A to Z are 65 to 90
constexpr int16_t KeyM = 77;
constexpr int16_t KeyR = 82;
constexpr int16_t KeyNumpad0 = 96; // keypad digits 0 to 9 are 96 to 105
constexpr int16_t KeyF1 = 112;     // F1 to F24 are 112 to 135
constexpr int16_t KeyF4 = 115;
constexpr int16_t KeyF8 = 119;
constexpr int16_t KeyF12 = 123;

// The Shift mask: the sum of the modifiers held.
constexpr int16_t ShiftMask = 1;
constexpr int16_t CtrlMask = 2;
constexpr int16_t AltMask = 4;
