/*
 * Tests three rotation helpers: the angle between orientations, turning towards a target by a
 * limited step, and the rotation that carries one direction onto another. Angles are in degrees.
 * Results are compared within a tolerance, except where a function must return an exact value,
 * such as the target itself or the identity.
 */
#include <gtest/gtest.h>

#include "platform/math/rotation.h"
#include "support/vec_expect.h"

using namespace platform;
using test_support::expect_near;

namespace {

TEST(Rotation, AngleBetweenOrientationsIgnoresTheQuaternionSign) {
    const Quat a = Quat::euler(0, 30, 0);
    const Quat b = Quat::euler(0, 75, 0);
    EXPECT_NEAR(angle(a, b), 45.0f, 1e-3f);
    // Negating all four components gives the same orientation, so the angle must be 0.
    EXPECT_NEAR(angle(a, Quat{-a.x, -a.y, -a.z, -a.w}), 0.0f, 1e-3f);
    EXPECT_NEAR(angle(Quat::identity(), Quat::euler(0, 180, 0)), 180.0f, 1e-3f);
}

TEST(Rotation, RotateTowardsStepsByTheLimitAndLandsWhenCloser) {
    const Quat from = Quat::identity();
    const Quat to = Quat::euler(0, 10, 0);
    const Quat stepped = rotate_towards(from, to, 0.8f);
    EXPECT_NEAR(angle(from, stepped), 0.8f, 1e-3f);
    EXPECT_NEAR(angle(stepped, to), 9.2f, 1e-3f);
    expect_near(stepped * Vec3::up(), Vec3::up(), 1e-4f);  // about the same axis
    // Half a degree remains, less than the 0.8 limit, so the result is the target exactly, with no
    // overshoot.
    EXPECT_EQ(rotate_towards(Quat::euler(0, 9.5f, 0), to, 0.8f), to.normalized());
    EXPECT_EQ(rotate_towards(from, to, -1), from.normalized()) << "a negative limit does not turn";
}

TEST(Rotation, FromToTurnsOneDirectionOntoAnother) {
    struct Case {
        Vec3 from, to;
    };
    // Opposite directions are the hard cases: their cross product is zero and gives no axis to
    // turn about. The last pair differs in length alone, which must not matter.
    for (const Case& c :
         {Case{{0, 0, 1}, {0, 1, 0}}, Case{{0, 0, 1}, {1, 1, -1}}, Case{{0, 0, 1}, {0, 0, -1}},
          Case{{1, 0, 0}, {-1, 0, 0}}, Case{{0, 0, 1}, {0, 0, 3}}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        const Quat q = from_to_rotation(c.from, c.to);
        expect_near(q * c.from.normalized(), c.to.normalized(), 1e-4f);
    }
    // The shortest way: a quarter turn stays a quarter turn.
    EXPECT_NEAR(angle(Quat::identity(), from_to_rotation({0, 0, 1}, {1, 0, 0})), 90.0f, 1e-3f);
    EXPECT_EQ(from_to_rotation({0, 0, 0}, {1, 0, 0}), Quat::identity());
}

}  // namespace
