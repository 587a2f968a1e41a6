#include "RichTextBox.h"

int32_t GetWindowLongA(WindowHandle handle, int32_t index) {
    if (index != GWL_STYLE)
        return 0;
    // Reading the style lays out the box's pending edits, as the window system would have
    // done before answering; what the box shows does not change.
    auto* box = qobject_cast<RichTextBox*>(const_cast<QWidget*>(handle.widget));
    return box ? box->ScrollBarStyle() : 0;
}
