/*
 * Answers window lookups from a script and records what it was asked, without touching a real
 * window. Each call is stored twice: as a struct whose fields a test can compare, and as a text
 * line in the journal behind `log`. That pointer starts at the object's own journal and can be
 * turned to a shared one, which then shows the order of calls across several fakes.
 */
#pragma once

#include "CallLog.h"
#include "TaskBarWindows.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// Task bar windows whose lookups return the handles scripted in `handles`, one per call
// (the last one again once they run out; none scripted: 0). Records every call.
class FakeTaskBarWindows final : public TaskBarWindows {
public:
    struct FindCall {
        // A null name is recorded as an empty string, so this flag is what tells null from "".
        bool classNameNull = true;
        std::string className;
        bool windowNameNull = true;
        std::string windowName;
    };
    struct PosCall {
        HWND window, insertAfter;
        int32_t x, y, cx, cy;
        uint32_t flags;
        bool operator==(const PosCall&) const = default;
    };

    std::vector<HWND> handles;
    std::vector<FindCall> findCalls;
    std::vector<PosCall> posCalls;
    CallLog ownLog;
    CallLog* log = &ownLog;

    HWND FindWindowA(const char* className, const char* windowName) override {
        findCalls.push_back({className == nullptr, className ? className : "",
                             windowName == nullptr, windowName ? windowName : ""});
        HWND found = 0;
        // The current call is already in findCalls, so its size is at least 1 and the index can't
        // go below 0. With handles {7, 9}, calls one, two and three return 7, 9 and 9.
        if (!handles.empty())
            found = handles[std::min(findCalls.size(), handles.size()) - 1];
        log->add("FindWindowA(" + quoted(className) + ", " + quoted(windowName) + ") -> " +
                 hex(found));
        return found;
    }

    int32_t SetWindowPos(HWND window, HWND insertAfter, int32_t x, int32_t y, int32_t cx,
                         int32_t cy, uint32_t flags) override {
        posCalls.push_back({window, insertAfter, x, y, cx, cy, flags});
        log->add("SetWindowPos(" + hex(window) + ", " + hex(insertAfter) + ", " +
                 std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(cx) + ", " +
                 std::to_string(cy) + ", " + hex(flags) + ")");
        // Gives 1 for any handle but 0, so a lookup that found nothing leads to a failed call
        // here.
        return window != 0;
    }

private:
    static std::string quoted(const char* text) {
        // Null is written without quotation marks, which keeps it apart from the text "null".
        if (!text)
            return "null";
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "..." + std::string.
        std::string inQuotes = "\"";
        inQuotes += text;
        inQuotes += '"';
        return inQuotes;
    }
    static std::string hex(uint64_t value) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
        return text;
    }
};
