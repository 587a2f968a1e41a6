#pragma once

#include <cstdint>

// The mouse cursor's display count: ShowCursor(true) adds one, ShowCursor(false) takes one
// away, and the count after the call is returned. The cursor shows while the count is >= 0.
class CursorDisplay {
public:
    virtual ~CursorDisplay() = default;
    virtual int32_t ShowCursor(bool show) = 0;
};
