#pragma once

#include "PrimaryLayout.h"
#include "XConnection.h"

#include <cstdint>
#include <optional>
#include <vector>

// One mode of the primary output, at the size the monitor shows it (width and height swapped
// while the output is turned sideways).
struct OutputMode {
    unsigned long id = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    double rate = 0; // hertz; 0 for a mode without timings
};

// The primary monitor as the server has it now.
struct PrimaryState {
    PrimaryLayout layout;
    OutputMode mode;                 // the mode in force
    std::vector<OutputMode> offered; // the output's modes, preferred first
};

// The primary monitor of an X screen through RandR 1.2 or later: the CRTC of the primary
// output, read and set, and the X screen's size around all CRTCs. The primary is the output
// the server names so, else the first connected output that is on. Other outputs are only
// ever read.
class RandrPrimary {
public:
    explicit RandrPrimary(const XConnection& connection);

    // Whether the server speaks RandR 1.2 or later.
    bool available() const { return available_; }
    // Empty when no output is on.
    std::optional<PrimaryState> Read() const;
    // The screen size that just holds every CRTC, the primary's set as `crtc` says; millimetres
    // keep the screen's present dots per inch.
    ScreenSize Fitting(const CrtcSetting& crtc) const;
    // Sets the primary's CRTC as `wanted` says and the screen to its size, grown where another
    // CRTC would not fit. Callers hold a ServerGrab, so nobody sees the steps between. False
    // when the server refused.
    bool Apply(const PrimaryLayout& wanted) const;

private:
    ScreenSize currentScreen() const;

    const XConnection& connection_;
    bool available_ = false;
};
