#pragma once

#include "PrimaryLayout.h"
#include "XConnection.h"

#include <vector>

// Told by the X11 screen layers what they are about to take, before they take it, so that
// someone outside the game can give it back should the game die with it taken; and told by
// the shutdown sequence once everything is given back.
class TakeoverJournal {
public:
    virtual ~TakeoverJournal() = default;
    // The primary monitor goes from `before` to `after`.
    virtual void ModeChanging(const PrimaryLayout& before, const PrimaryLayout& after) = 0;
    // These panels are unmapped next.
    virtual void PanelsHiding(const std::vector<XWindow>& panels) = 0;
    // The game has given everything back and ends normally.
    virtual void GivenBack() = 0;
};
