#pragma once

#include "DisplayMode.h"
#include "DisplaySettings.h"
#include "RandrPrimary.h"
#include "XConnection.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TakeoverJournal;

// Display settings of an X desktop's primary monitor through RandR 1.2 or later: the modes
// are those of the primary output, each at its rate (rounded to whole hertz), at the bits per
// pixel of the root window's depth. A change sets the primary's CRTC to the size asked for at
// the offered rate nearest the one asked for, in its place; the X screen grows or shrinks just
// enough to hold all monitors, and every other output keeps its mode and place. The first
// change remembers the monitor and the screen as they were, and a later request for that
// size and rate gives back exactly that mode, place and screen size. X cannot change the
// colour depth of a running screen, so the depth asked for is left as it is.
class XRandrDisplaySettings final : public DisplaySettings {
public:
    // Null when the display cannot be opened, has no RandR 1.2 or has no monitor on.
    // `journal`, when given, hears of every change before it is made.
    static std::unique_ptr<XRandrDisplaySettings> open(const std::string& displayName,
                                                       TakeoverJournal* journal = nullptr);

    int32_t EnumDisplaySettingsA(const char* deviceName, int32_t modeNum, DEVMODEA& mode) override;
    int32_t ChangeDisplaySettingsA(DEVMODEA& mode, uint32_t flags) override;
    // The primary monitor's size in device pixels at 15 twips each, as the server has it now.
    ScreenTwips Screen() override;

private:
    XRandrDisplaySettings(std::unique_ptr<XConnection> connection, TakeoverJournal* journal);
    uint32_t bitsPerPixel() const;
    std::vector<DisplayMode> offeredModes() const;
    // What the request asks the primary to become, or nothing when it offers no such size.
    std::optional<PrimaryLayout> requested(const DEVMODEA& record, const PrimaryState& now) const;

    std::unique_ptr<XConnection> connection_;
    RandrPrimary primary_;
    TakeoverJournal* journal_;
    std::vector<DisplayMode> listed_; // read afresh whenever the enumeration starts at 0
    struct Start {
        PrimaryLayout layout;
        OutputMode mode;
    };
    std::optional<Start> start_; // as the primary was before the first change made here
};
