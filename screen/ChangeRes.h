#pragma once

#include "DisplaySettings.h"

#include <cstdint>
#include <string>

// Display mode query, switch and restore. SavedMode is recorded by GetScreenRes and read
// back once, at shutdown.
class ChangeRes {
public:
    explicit ChangeRes(DisplaySettings& settings) : settings_(settings) {}

    // Records the mode in force in SavedMode and returns e.g. "1024x768".
    std::string GetScreenRes();
    void SetScreenRes(int32_t width, int32_t height, int16_t bitsPerPixel, int32_t frequency);

    int32_t SavedWidth = 0;
    int32_t SavedHeight = 0;
    int16_t SavedBpp = 0;
    int32_t SavedFrequency = 0;

private:
    DisplaySettings& settings_;
};
