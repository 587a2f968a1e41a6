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

std::optional<int16_t> CaptionInt16(const QString& caption) {
    const auto value = CaptionNumber(caption);
    if (!value)
        return std::nullopt;
    const double rounded = std::nearbyint(*value);
    if (rounded < std::numeric_limits<int16_t>::min() ||
        rounded > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(rounded);
}
