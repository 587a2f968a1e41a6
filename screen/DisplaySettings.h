#pragma once

#include <cstdint>

// The display-mode record, in the 8-bit-character form, up to the display frequency.
struct DEVMODEA {
    char dmDeviceName[32];
    uint16_t dmSpecVersion;
    uint16_t dmDriverVersion;
    uint16_t dmSize;
    uint16_t dmDriverExtra;
    uint32_t dmFields;
    int32_t dmPositionX;
    int32_t dmPositionY;
    uint32_t dmDisplayOrientation;
    uint32_t dmDisplayFixedOutput;
    int16_t dmColor;
    int16_t dmDuplex;
    int16_t dmYResolution;
    int16_t dmTTOption;
    int16_t dmCollate;
    char dmFormName[32];
    uint16_t dmLogPixels;
    uint32_t dmBitsPerPel;
    uint32_t dmPelsWidth;
    uint32_t dmPelsHeight;
    uint32_t dmDisplayFlags;
    uint32_t dmDisplayFrequency;
};

constexpr uint32_t DM_BITSPERPEL = 0x40000;
constexpr uint32_t DM_PELSWIDTH = 0x80000;
constexpr uint32_t DM_PELSHEIGHT = 0x100000;
constexpr uint32_t DM_DISPLAYFREQUENCY = 0x400000;
constexpr int32_t ENUM_CURRENT_SETTINGS = -1;
constexpr int32_t DISP_CHANGE_SUCCESSFUL = 0;
constexpr int32_t DISP_CHANGE_FAILED = -1;
constexpr int32_t DISP_CHANGE_BADMODE = -2;
constexpr int32_t DISP_CHANGE_BADFLAGS = -4;

// The screen's size as the window system states it: twips and twips per pixel.
struct ScreenTwips {
    float widthTwips = 0;
    float heightTwips = 0;
    float twipsPerPixelX = 0;
    float twipsPerPixelY = 0;
};

// Display settings of the platform: the modes the screen offers, the mode in force
// (mode number ENUM_CURRENT_SETTINGS), a change of mode, and the screen's size.
class DisplaySettings {
public:
    virtual ~DisplaySettings() = default;
    // Fills `mode` with mode number `modeNum` (ENUM_CURRENT_SETTINGS: the mode in force);
    // returns 0 when there is no such mode, leaving `mode` as it was.
    virtual int32_t EnumDisplaySettingsA(const char* deviceName, int32_t modeNum,
                                         DEVMODEA& mode) = 0;
    // Sets the mode the record describes (the members dmFields names); DISP_CHANGE_*.
    virtual int32_t ChangeDisplaySettingsA(DEVMODEA& mode, uint32_t flags) = 0;
    virtual ScreenTwips Screen() = 0;
};
