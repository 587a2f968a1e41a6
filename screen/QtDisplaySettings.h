#pragma once

#include "DisplaySettings.h"

// Display settings where the window system offers no mode switch (offscreen, Wayland): the
// primary screen's current mode is the one mode listed, and a change is refused unless it
// asks for that very mode.
class QtDisplaySettings final : public DisplaySettings {
public:
    int32_t EnumDisplaySettingsA(const char* deviceName, int32_t modeNum, DEVMODEA& mode) override;
    int32_t ChangeDisplaySettingsA(DEVMODEA& mode, uint32_t flags) override;
    ScreenTwips Screen() override;
};
