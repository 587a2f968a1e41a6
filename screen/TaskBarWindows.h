#pragma once

#include <cstdint>

using HWND = std::uintptr_t; // 0 is the null handle

constexpr uint32_t SWP_SHOWWINDOW = 0x40;
constexpr uint32_t SWP_HIDEWINDOW = 0x80;

// The desktop's top-level windows, as far as the task bar routines need them.
class TaskBarWindows {
public:
    virtual ~TaskBarWindows() = default;
    // The window of class `className` ("Shell_traywnd": the desktop's panels); 0 if none.
    virtual HWND FindWindowA(const char* className, const char* windowName) = 0;
    // Applies SWP_HIDEWINDOW / SWP_SHOWWINDOW to `window`; nonzero on success.
    virtual int32_t SetWindowPos(HWND window, HWND insertAfter, int32_t x, int32_t y, int32_t cx,
                                 int32_t cy, uint32_t flags) = 0;
};
