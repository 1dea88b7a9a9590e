#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/math/portable_math.h"

namespace {

using namespace platform;

constexpr float k_nan = std::numeric_limits<float>::quiet_NaN();
constexpr float k_inf = std::numeric_limits<float>::infinity();

std::uint32_t bits(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The float nearest the exact value, from the long double of the same function: the functions are
// held to correct rounding over the inputs tried here.
void expect_nearest(float got, long double exact, const char* what, float a, float b = 0) {
    EXPECT_EQ(bits(got), bits(static_cast<float>(exact))) << what << "(" << a << ", " << b << ")";
}

TEST(Portable_math, WorkedValuesAndTheEdgesOfTheDomains) {
    // pi/4, pi/2 and pi rounded to float.
    EXPECT_EQ(portable_atan2(1, 1), 0.785398185f);
    EXPECT_EQ(portable_atan2(1, 0), 1.57079637f);
    EXPECT_EQ(portable_atan2(0, -1), 3.14159274f);
    EXPECT_EQ(portable_atan2(-0.0f, -1), -3.14159274f);
    EXPECT_EQ(portable_atan2(-1, -1), -2.35619450f);
    EXPECT_EQ(bits(portable_atan2(-0.0f, 1)), bits(-0.0f));
    EXPECT_EQ(portable_atan2(k_inf, -k_inf), 2.35619450f);
    EXPECT_EQ(portable_atan2(1, -k_inf), 3.14159274f);
    EXPECT_TRUE(std::isnan(portable_atan2(k_nan, 1)));
    EXPECT_EQ(portable_atan(k_inf), 1.57079637f);
    EXPECT_EQ(portable_atan(-1), -0.785398185f);
    EXPECT_EQ(portable_acos(1), 0.0f);
    EXPECT_EQ(portable_acos(0), 1.57079637f);
    EXPECT_EQ(portable_acos(-1), 3.14159274f);
    EXPECT_EQ(portable_acos(0.5f), 1.04719758f);  // pi/3
    EXPECT_EQ(portable_asin(-1), -1.57079637f);
    EXPECT_EQ(portable_asin(0.5f), 0.523598790f);  // pi/6
    // Just outside the domain of asin and acos.
    EXPECT_TRUE(std::isnan(portable_acos(1.00000012f)));
    EXPECT_TRUE(std::isnan(portable_asin(-1.00000012f)));
    EXPECT_EQ(portable_tan(0.785398185f), 1.0f);
    EXPECT_EQ(portable_tan(-0.463647604f), -0.5f);  // atan(0.5)
    EXPECT_TRUE(std::isnan(portable_tan(k_inf)));
}

TEST(Portable_math, EachResultIsTheFloatNearestTheExactValue) {
    std::uint32_t r = 777;
    auto next = [&r] {
        r = r * 1664525u + 1013904223u;
        return static_cast<float>(r >> 8) / 16777216.0f * 20.0f - 10.0f;
    };
    for (int i = 0; i < 200000; ++i) {
        const float a = next() * (i % 3 == 0 ? 1e-3f : 1.0f);
        const float b = next();
        const float u = a / 10.5f;
        expect_nearest(portable_atan2(a, b), std::atan2(static_cast<long double>(a), b), "atan2", a, b);
        expect_nearest(portable_atan(a), std::atan(static_cast<long double>(a)), "atan", a);
        expect_nearest(portable_asin(u), std::asin(static_cast<long double>(u)), "asin", u);
        expect_nearest(portable_acos(u), std::acos(static_cast<long double>(u)), "acos", u);
        expect_nearest(portable_tan(a), std::tan(static_cast<long double>(a)), "tan", a);
        if (HasFailure()) return;
    }
}

// The same bits on every CPU: a hash of the results over a million inputs, stored here. The C
// library's atan2f, acosf and tanf give other bits on arm64 than on x86-64 for these inputs;
// scripts/cross_check runs this test under arm64 too. Changes only with the functions' code.
TEST(Portable_math, TheResultsHashToTheStoredValueOnEveryCpu) {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](float v) {
        hash ^= bits(v);
        hash *= 1099511628211ull;
    };
    std::uint32_t r = 12345;
    auto next = [&r] {
        r = r * 1664525u + 1013904223u;
        return static_cast<float>(r >> 8) / 16777216.0f * 20.0f - 10.0f;
    };
    for (int i = 0; i < 1000000; ++i) {
        const float a = next();
        const float b = next();
        mix(portable_atan2(a, b));
        mix(portable_atan(a));
        mix(portable_asin(a / 10));
        mix(portable_acos(a / 10));
        mix(portable_tan(a));
    }
    EXPECT_EQ(hash, 0x51f4b6cc21a74e7bu) << std::hex << hash;
}

}  // namespace
