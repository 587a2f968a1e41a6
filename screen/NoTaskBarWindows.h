#pragma once

#include "TaskBarWindows.h"

// A desktop without a task bar to hide: no window is ever found, and positioning the
// null handle does nothing.
class NoTaskBarWindows final : public TaskBarWindows {
public:
    HWND FindWindowA(const char*, const char*) override { return 0; }
    int32_t SetWindowPos(HWND, HWND, int32_t, int32_t, int32_t, int32_t, uint32_t) override {
        return 0;
    }
};
