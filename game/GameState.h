#pragma once

#include <cstdint>

// The flags of GameState. Between two key presses it holds 256, 4, 1, 64, 16 or 528.
constexpr int16_t AwaitAnswer = 1;
constexpr int16_t ReadyForNext = 4;
constexpr int16_t GameOver = 16;
constexpr int16_t AnswerLocked = 64;
constexpr int16_t TitleScreen = 256;
constexpr int16_t RevealOnly = 512;
