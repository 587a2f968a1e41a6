#pragma once

#include <cstddef>
#include <vector>

// The pitch of samples[begin], samples[begin + stride], ... before samples[end], in hertz at
// `rate` frames a second, told by how often the signal changes sign.
template <typename Sample>
double zeroCrossingFrequency(const std::vector<Sample>& samples, std::size_t begin, std::size_t end,
                             std::size_t stride, double rate) {
    int crossings = 0;
    int sign = 0;
    std::size_t frames = 0;
    for (std::size_t i = begin; i < end && i < samples.size(); i += stride, ++frames) {
        const int now = samples[i] > 0 ? 1 : samples[i] < 0 ? -1 : 0;
        if (now != 0 && sign != 0 && now != sign)
            ++crossings;
        if (now != 0)
            sign = now;
    }
    return frames > 0 ? crossings / 2.0 / (double(frames) / rate) : 0;
}
