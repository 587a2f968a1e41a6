#pragma once

#include "CursorDisplay.h"

// A display count of our own, 0 (shown) at start. While it is negative the mouse cursor
// is blank over every window of the program; exactly one override cursor is pushed for
// that, so the application's cursor stack stays balanced.
class QtCursorDisplay final : public CursorDisplay {
public:
    int32_t ShowCursor(bool show) override;
    int32_t Count() const { return count_; }

private:
    int32_t count_ = 0;
};
