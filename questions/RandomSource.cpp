#include "RandomSource.h"

#include <chrono>

void ClockRandomSource::Randomize() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    engine_.seed(static_cast<std::mt19937::result_type>(ticks));
}

float ClockRandomSource::Rnd() {
    // 24 random bits fill a float's mantissa exactly, so the value never rounds up to 1.
    return static_cast<float>(engine_() >> 8) / static_cast<float>(1u << 24);
}
