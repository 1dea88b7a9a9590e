#pragma once
// The seeded random source of an engine. Every draw of game code goes through it, so a headless
// run with a given seed repeats exactly.

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { set_seed(seed); }
    void set_seed(std::uint64_t seed) {
        seed_ = seed;
        engine_.seed(seed);
    }
    std::uint64_t seed() const { return seed_; }

    // Uniform float in [min, max], both bounds included; min > max is swapped.
    float range(float min, float max);
    // Uniform whole number in [min, max], both bounds included; min > max is swapped.
    int range_int(int min, int max);
    // Uniform float in [0, 1], both bounds included.
    float value() { return range(0.0f, 1.0f); }

private:
    std::uint64_t seed_ = 1;
    std::mt19937_64 engine_;
};

}  // namespace platform
