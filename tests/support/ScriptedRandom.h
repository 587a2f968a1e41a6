#pragma once

#include "RandomSource.h"

#include <stdexcept>
#include <vector>

// Hands out a fixed sequence of draws and records every seeding, so a test decides
// each random outcome and can see that only the load seeds the generator.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<float> draws = {}) : draws_(std::move(draws)) {}

    void script(std::vector<float> draws) {
        draws_ = std::move(draws);
        next_ = 0;
    }
    void Randomize() override { ++seedings; }
    float Rnd() override {
        if (next_ >= draws_.size())
            throw std::logic_error("ScriptedRandom: more draws than scripted");
        ++drawsTaken;
        return draws_[next_++];
    }

    int seedings = 0;
    int drawsTaken = 0;

private:
    std::vector<float> draws_;
    std::size_t next_ = 0;
};
