#pragma once

#include "CallLog.h"
#include "TakeoverJournal.h"

#include <functional>
#include <string>
#include <vector>

// A journal that keeps what it hears, and runs `whenTold` at each entry so that a test can
// look at the desktop at that very moment.
class FakeTakeoverJournal final : public TakeoverJournal {
public:
    struct ModeEntry {
        PrimaryLayout before;
        PrimaryLayout after;
    };
    std::vector<ModeEntry> modes;
    std::vector<std::vector<XWindow>> panels;
    int givenBack = 0;
    std::function<void()> whenTold;
    CallLog ownLog;
    CallLog* log = &ownLog;

    void ModeChanging(const PrimaryLayout& before, const PrimaryLayout& after) override {
        modes.push_back({before, after});
        tell("ModeChanging()");
    }
    void PanelsHiding(const std::vector<XWindow>& hidden) override {
        panels.push_back(hidden);
        tell("PanelsHiding(" + std::to_string(hidden.size()) + ")");
    }
    void GivenBack() override {
        ++givenBack;
        tell("GivenBack()");
    }

private:
    void tell(std::string line) {
        log->add(std::move(line));
        if (whenTold)
            whenTold();
    }
};
