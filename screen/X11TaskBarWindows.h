#pragma once

#include "TaskBarWindows.h"
#include "XConnection.h"

#include <memory>
#include <string>
#include <vector>

class TakeoverJournal;

// The task bar of an X desktop: its panels, the top-level windows of type
// _NET_WM_WINDOW_TYPE_DOCK. The handle found for "Shell_traywnd" stands for all panels
// found by that lookup. Hiding unmaps them and marks each on the window itself, so that
// showing maps again exactly the panels hidden here, even by an earlier run that ended
// without showing them. Place, size and stacking order of a panel are left alone.
class X11TaskBarWindows final : public TaskBarWindows {
public:
    // Null when the display cannot be opened. `journal`, when given, hears of the panels
    // before they are hidden.
    static std::unique_ptr<X11TaskBarWindows> open(const std::string& displayName,
                                                   TakeoverJournal* journal = nullptr);

    // Only the class name counts: panels carry titles of their own.
    HWND FindWindowA(const char* className, const char* windowName) override;
    int32_t SetWindowPos(HWND window, HWND insertAfter, int32_t x, int32_t y, int32_t cx,
                         int32_t cy, uint32_t flags) override;

private:
    X11TaskBarWindows(std::unique_ptr<XConnection> connection, TakeoverJournal* journal);
    std::vector<XWindow> topLevelWindows() const;
    bool isDock(XWindow window) const;
    bool isHiddenByUs(XWindow window) const;
    std::vector<XWindow> panels() const;

    std::unique_ptr<XConnection> connection_;
    TakeoverJournal* journal_;
    XAtom windowType_;
    XAtom dockType_;
    XAtom clientList_;
    XAtom hiddenMark_;
    HWND foundHandle_ = 0;
    std::vector<XWindow> found_;
};

// Of `panels`, those that carry the mark of having been hidden by a game lose the mark and are
// mapped again unless someone mapped them meanwhile; every other window is left alone.
void ShowPanelsHiddenByGame(const XConnection& connection, const std::vector<XWindow>& panels);
