#pragma once

#include "DisplayMode.h"
#include "DisplaySettings.h"
#include "XConnection.h"

#include <memory>
#include <string>
#include <vector>

// Display settings of an X screen through XRandR: the modes are the screen's sizes, each
// at each rate it offers, at the bits per pixel of the root window's depth. A change picks
// the size asked for at the offered rate nearest the one asked for; X cannot change the
// colour depth of a running screen, so the depth asked for is left as it is.
class XRandrDisplaySettings final : public DisplaySettings {
public:
    // Null when the display cannot be opened or has no XRandR.
    static std::unique_ptr<XRandrDisplaySettings> open(const std::string& displayName);

    int32_t EnumDisplaySettingsA(const char* deviceName, int32_t modeNum, DEVMODEA& mode) override;
    int32_t ChangeDisplaySettingsA(DEVMODEA& mode, uint32_t flags) override;
    // The size in pixels as the server has it now, also straight after a change.
    ScreenTwips Screen() override;

private:
    explicit XRandrDisplaySettings(std::unique_ptr<XConnection> connection);
    uint32_t bitsPerPixel() const;
    std::vector<DisplayMode> offeredModes() const;

    std::unique_ptr<XConnection> connection_;
    std::vector<DisplayMode> listed_; // read afresh whenever the enumeration starts at 0
};
