#include "platform/base/random.h"

#include <utility>

namespace platform {

float Random::range(float min, float max) {
    if (min > max) std::swap(min, max);
    // 2^24 + 1 equally likely steps from min to max, so both ends can come up. Written out
    // rather than with std::uniform_real_distribution, whose results differ between libraries.
    constexpr std::uint64_t steps = (1u << 24);
    std::uint64_t k = engine_() % (steps + 1);
    float t = static_cast<float>(k) / static_cast<float>(steps);
    float v = min + (max - min) * t;
    return v > max ? max : v;
}

int Random::range_int(int min, int max) {
    if (min > max) std::swap(min, max);
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(engine_() % span));
}

}  // namespace platform
