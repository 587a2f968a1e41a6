#pragma once

#include <cstdint>
#include <random>

// The program's one random generator: uniform single-precision values in [0, 1).
// Only the question load seeds it; the answer placement and every reveal draw from it.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Seeds the generator from the system timer.
    virtual void Randomize() = 0;
    // Draws the next value, 0 <= value < 1.
    virtual float Rnd() = 0;
};

class ClockRandomSource final : public RandomSource {
public:
    void Randomize() override;
    float Rnd() override;

private:
    std::mt19937 engine_;
};
