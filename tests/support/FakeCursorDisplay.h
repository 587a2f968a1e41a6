#pragma once

#include "CallLog.h"
#include "CursorDisplay.h"

#include <deque>
#include <string>
#include <vector>

// A cursor display count that starts at `count`; while `scripted` holds values, each call
// returns the next of them instead of the count. Records every call.
class FakeCursorDisplay final : public CursorDisplay {
public:
    explicit FakeCursorDisplay(int32_t startCount = 0) : count(startCount) {}

    int32_t count;
    std::deque<int32_t> scripted;
    std::vector<bool> calls; // the argument of each call
    CallLog ownLog;
    CallLog* log = &ownLog;

    int32_t ShowCursor(bool show) override {
        calls.push_back(show);
        count += show ? 1 : -1;
        int32_t result = count;
        if (!scripted.empty()) {
            result = scripted.front();
            scripted.pop_front();
        }
        log->add(std::string("ShowCursor(") + (show ? "true" : "false") + ") -> " +
                 std::to_string(result));
        return result;
    }
};
