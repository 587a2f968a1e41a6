/*
 * Looks up the task bar and passes the handle, even 0, straight to SetWindowPos with a hide or
 * show flag.
 */
#include "ViewTaskBar.h"

namespace {

void applyToTaskBar(TaskBarWindows& windows, uint32_t flag) {
    const HWND taskBar = windows.FindWindowA("Shell_traywnd", "");
    windows.SetWindowPos(taskBar, 0, 0, 0, 0, 0, flag);
}

} // namespace

void ViewTaskBar::HideTaskBar() {
    applyToTaskBar(windows_, SWP_HIDEWINDOW);
}

void ViewTaskBar::ShowTaskBar() {
    applyToTaskBar(windows_, SWP_SHOWWINDOW);
}
