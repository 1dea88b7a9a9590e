#pragma once

#include <gtest/gtest.h>

#include "platform/math/vec.h"

namespace test_support {

// Expects each component of a to be within tol of b's.
inline void expect_near(platform::Vec3 a, platform::Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace test_support
