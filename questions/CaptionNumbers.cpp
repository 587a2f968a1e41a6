/*
 * Turns text into a finite double and a double into a 16-bit integer, giving an empty result for
 * failures.
 */
#include "CaptionNumbers.h"

#include <cmath>
#include <limits>

std::optional<double> CaptionNumber(const QString& caption) {
    bool isNumber = false;
    const double value = caption.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int16_t> WholeInt16(double number) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4; 32767.5 becomes 32768 and is
    // refused below.
    const double rounded = std::nearbyint(number);
    if (rounded < std::numeric_limits<int16_t>::min() ||
        rounded > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(rounded);
}
