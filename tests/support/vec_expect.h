/*
 * Vector checks that compare one component at a time, so a failure names the axis that is off
 * while its message still prints both whole vectors. They are EXPECT checks, so the test goes on
 * after a mismatch.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/math/vec.h"

namespace test_support {

// Expects each component of `actual` to be within `tol` of `expected`'s.
inline void expect_near(platform::Vec3 actual, platform::Vec3 expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "actual " << actual << " expected " << expected;
    EXPECT_NEAR(actual.y, expected.y, tol) << "actual " << actual << " expected " << expected;
    EXPECT_NEAR(actual.z, expected.z, tol) << "actual " << actual << " expected " << expected;
}

inline void expect_near(platform::Vec2 actual, platform::Vec2 expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "actual " << actual << " expected " << expected;
    EXPECT_NEAR(actual.y, expected.y, tol) << "actual " << actual << " expected " << expected;
}

}  // namespace test_support
