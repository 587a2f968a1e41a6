#include "CursorRoutines.h"

#include <algorithm>
#include <limits>

namespace {

// The count is taken as a 16-bit number; one beyond that range keeps its sign, so the
// loops below never stop on a count that merely wrapped round.
int16_t displayCount(int32_t count) {
    return static_cast<int16_t>(std::clamp<int32_t>(count, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

} // namespace

void CursorRoutines::HideCursor() {
    while (displayCount(display_.ShowCursor(false)) >= 0) {
    }
}

void CursorRoutines::RestoreCursor() {
    while (displayCount(display_.ShowCursor(true)) < 0) {
    }
}
