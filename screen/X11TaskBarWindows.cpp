/*
 * Hides and shows the desktop's panels over an X connection. A lookup gathers the dock windows
 * into a list and returns the first as the handle for them all; the SetWindowPos that follows
 * works on that list and accepts only that handle. What is hidden is recorded as a property on
 * each panel rather than in this process, and showing relies on that property, so it also works
 * from another connection.
 */
#include "X11TaskBarWindows.h"

#include "TakeoverJournal.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <strings.h>

namespace {

// The values of a 32-bit window property, empty when it is missing or of another type.
std::vector<unsigned long> propertyValues(Display* display, Window window, Atom property,
                                          Atom type) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long bytesLeft = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // Xlib hands over format 32 items as unsigned long, eight bytes each on 64-bit Linux, so they
    // are read as such. The request covers at most 1024 items.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType,
                           &actualFormat, &count, &bytesLeft, &data) == Success &&
        actualType == type && actualFormat == 32 && data) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    // On a type mismatch the call can succeed and still allocate data, so it is freed whether or
    // not it was used.
    if (data)
        XFree(data);
    return values;
}

// Unknown windows (a panel that went away meanwhile) count as unmapped.
bool isMapped(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped;
}

constexpr const char* HiddenMarkName = "_QUORVEX_HIDDEN_PANEL";

bool carriesMark(Display* display, Window window, Atom mark) {
    return !propertyValues(display, window, mark, XA_CARDINAL).empty();
}

} // namespace

void ShowPanelsHiddenByGame(const XConnection& connection, const std::vector<XWindow>& panels) {
    Display* display = connection.display();
    const Atom mark = connection.atom(HiddenMarkName);
    for (Window panel : panels) {
        if (!carriesMark(display, panel, mark))
            continue;
        // The mark goes even when the panel is already mapped, so that a later show cannot map it
        // after its own program has unmapped it.
        XDeleteProperty(display, panel, mark);
        if (!isMapped(display, panel))
            XMapWindow(display, panel);
    }
    XSync(display, False);
}

std::unique_ptr<X11TaskBarWindows> X11TaskBarWindows::open(const std::string& displayName,
                                                           TakeoverJournal* journal) {
    auto connection = std::make_unique<XConnection>(displayName);
    if (!connection->isOpen())
        return nullptr;
    return std::unique_ptr<X11TaskBarWindows>(
        new X11TaskBarWindows(std::move(connection), journal));
}

X11TaskBarWindows::X11TaskBarWindows(std::unique_ptr<XConnection> connection,
                                     TakeoverJournal* journal)
    : connection_(std::move(connection)), journal_(journal),
      windowType_(connection_->atom("_NET_WM_WINDOW_TYPE")),
      dockType_(connection_->atom("_NET_WM_WINDOW_TYPE_DOCK")),
      clientList_(connection_->atom("_NET_CLIENT_LIST")),
      hiddenMark_(connection_->atom(HiddenMarkName)) {}

std::vector<XWindow> X11TaskBarWindows::topLevelWindows() const {
    Display* display = connection_->display();
    std::vector<Window> windows;
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, connection_->root(), &rootReturn, &parent, &children, &count) &&
        children)
        windows.assign(children, children + count);
    if (children)
        XFree(children);
    // A window manager may keep its clients inside frames; it lists them here.
    for (unsigned long client :
         propertyValues(display, connection_->root(), clientList_, XA_WINDOW))
        if (std::find(windows.begin(), windows.end(), client) == windows.end())
            windows.push_back(client);
    return windows;
}

bool X11TaskBarWindows::isDock(Window window) const {
    const auto types = propertyValues(connection_->display(), window, windowType_, XA_ATOM);
    return std::find(types.begin(), types.end(), dockType_) != types.end();
}

bool X11TaskBarWindows::isHiddenByUs(Window window) const {
    return carriesMark(connection_->display(), window, hiddenMark_);
}

// A mapped dock can be hidden and a marked one can be shown, so both belong to the lookup. With A
// mapped, B unmapped but marked and C unmapped without a mark, A and B are found and C, which the
// game did not hide, is left out.
std::vector<XWindow> X11TaskBarWindows::panels() const {
    std::vector<Window> found;
    for (Window window : topLevelWindows())
        if (isDock(window) && (isMapped(connection_->display(), window) || isHiddenByUs(window)))
            found.push_back(window);
    return found;
}

HWND X11TaskBarWindows::FindWindowA(const char* className, const char*) {
    found_.clear();
    foundHandle_ = 0;
    if (className && strcasecmp(className, "Shell_traywnd") == 0)
        found_ = panels();
    if (!found_.empty())
        foundHandle_ = HWND(found_.front());
    return foundHandle_;
}

int32_t X11TaskBarWindows::SetWindowPos(HWND window, HWND, int32_t, int32_t, int32_t, int32_t,
                                        uint32_t flags) {
    // A handle from an earlier lookup is refused unless the latest one gave the same window first.
    if (window == 0 || window != foundHandle_)
        return 0;
    Display* display = connection_->display();
    if (flags & SWP_HIDEWINDOW) {
        // Only panels mapped now are reported and marked; one already unmapped keeps whatever mark
        // it has.
        std::vector<XWindow> shown;
        for (Window panel : found_)
            if (isMapped(display, panel))
                shown.push_back(panel);
        if (journal_ && !shown.empty())
            journal_->PanelsHiding(shown);
        const unsigned long mark = 1;
        // The mark is requested before the unmap, and the server handles one connection's requests
        // in order, so a run cut short between the two leaves no panel hidden without a mark.
        for (Window panel : shown) {
            XChangeProperty(display, panel, hiddenMark_, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&mark), 1);
            XUnmapWindow(display, panel);
        }
        // Waits until the server has handled the requests, which Xlib may still hold in its
        // buffer.
        XSync(display, False);
    } else if (flags & SWP_SHOWWINDOW) {
        ShowPanelsHiddenByGame(*connection_, found_);
    }
    return 1;
}
