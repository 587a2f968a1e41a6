/*
 * Turns a layout into one line of numbers and back, in a fixed order with the outputs last because
 * their number varies: "63 74 0 0 1 1920 1080 508 286 66" ends with the single output 66.
 */
#include "PrimaryLayout.h"

#include <sstream>

std::string PrimaryLayout::ToText() const {
    std::ostringstream out;
    out << crtc.crtc << ' ' << crtc.mode << ' ' << crtc.x << ' ' << crtc.y << ' ' << crtc.rotation
        << ' ' << screen.width << ' ' << screen.height << ' ' << screen.mmWidth << ' '
        << screen.mmHeight;
    for (unsigned long output : crtc.outputs)
        out << ' ' << output;
    return out.str();
}

std::optional<PrimaryLayout> PrimaryLayout::FromText(std::string_view text) {
    std::istringstream in{std::string(text)};
    PrimaryLayout layout;
    CrtcSetting& crtc = layout.crtc;
    ScreenSize& screen = layout.screen;
    if (!(in >> crtc.crtc >> crtc.mode >> crtc.x >> crtc.y >> crtc.rotation >> screen.width >>
          screen.height >> screen.mmWidth >> screen.mmHeight))
        return std::nullopt;
    for (unsigned long output; in >> output;)
        crtc.outputs.push_back(output);
    // The loop stops at the end of the text or at something that is no number; only the former is
    // a valid layout.
    if (!in.eof())
        return std::nullopt;
    return layout;
}
