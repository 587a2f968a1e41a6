#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a game changes on an X desktop's primary monitor: the setting of the primary output's
// CRTC and the X screen's size. Ids are X resource ids (RandR CRTCs, modes, outputs). Written
// without Xlib so that headers can name it.
struct CrtcSetting {
    unsigned long crtc = 0;
    unsigned long mode = 0;
    int x = 0;
    int y = 0;
    unsigned rotation = 1; // RR_Rotate_0
    std::vector<unsigned long> outputs;
    bool operator==(const CrtcSetting&) const = default;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
    int mmWidth = 0;
    int mmHeight = 0;
    bool operator==(const ScreenSize&) const = default;
};

struct PrimaryLayout {
    CrtcSetting crtc;
    ScreenSize screen;
    bool operator==(const PrimaryLayout&) const = default;

    // One line of numbers, read back by FromText, for the guardian's messages.
    std::string ToText() const;
    static std::optional<PrimaryLayout> FromText(std::string_view text);
};
