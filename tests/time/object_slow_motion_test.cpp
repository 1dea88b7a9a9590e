/*
 * Checks how one physics body is slowed when the game switches slow motion on and off. The fixture
 * puts a game object and a ball into one world; the tests flip the game's switch and read the
 * effect on the ball's body. The last test leaves the game object out.
 */
#include <gtest/gtest.h>

#include "core/game_administrator.h"
#include "support/physics_builders.h"
#include "support/test_world.h"
#include "time/object_slow_motion.h"

using namespace platform;
using test_support::Test_world;

namespace {

class Object_slow_motion : public ::testing::Test {
protected:
    // The game object exists and Body is set before the single frame, in which the components
    // start.
    void SetUp() override {
        game = &world.object("Game").add_component<Game_administrator>();
        auto& ball = test_support::ball(world, "Ball", {0, 10, 0});
        body = ball.get_component<Rigid_body>();
        slow = &ball.add_component<Object_Slow_motion>();
        slow->Body.reset(body);
        world.step_frames(1);
    }
    Test_world world;
    Game_administrator* game = nullptr;
    Rigid_body* body = nullptr;
    Object_Slow_motion* slow = nullptr;
};

TEST_F(Object_slow_motion, SlowsTheBodyWithDragAndGivesItsSpeedBackScaledUp) {
    game->Time_dilation_active(true);
    EXPECT_FALSE(body->use_gravity());
    EXPECT_FLOAT_EQ(body->drag(), 19.8f);
    EXPECT_FLOAT_EQ(body->angular_drag(), 9.9f);

    world.step_seconds(0.5f);
    EXPECT_LT(body->velocity().length(), 0.5f) << "gravity is off and the drag holds the ball";

    // Both speeds come back multiplied by 200: 0.05 becomes 10 and 0.01 becomes 2.
    body->set_velocity({0.05f, 0, 0});
    body->set_angular_velocity({0, 0.01f, 0});
    game->Time_dilation_active(false);
    EXPECT_TRUE(body->use_gravity());
    EXPECT_NEAR(body->velocity().x, 10, 1e-4);
    EXPECT_NEAR(body->angular_velocity().y, 2, 1e-4);
    EXPECT_EQ(body->drag(), 0.0f);
    EXPECT_FLOAT_EQ(body->angular_drag(), 0.05f);
}

// The factor is 0.01 here, so a force of 10 becomes 0.1 with the switch off or on. The second
// force goes along z because no frame is stepped in between and the first is still pending on x.
TEST_F(Object_slow_motion, AddForceIsScaledByTheFactorAlways) {
    slow->Add_force({10, 0, 0});
    EXPECT_NEAR(body->pending_force().x, 0.1f, 1e-6);
    game->Time_dilation_active(true);
    slow->Add_force({0, 0, 10});
    EXPECT_NEAR(body->pending_force().z, 0.1f, 1e-6);
}

TEST(Object_slow_motion_defaults, KeepTheirOwnFactorWithoutAGameState) {
    Test_world world;
    auto& ball = test_support::ball(world, "Ball", {0, 10, 0});
    auto& slow = ball.add_component<Object_Slow_motion>();
    slow.Body.reset(ball.get_component<Rigid_body>());
    world.step_frames(1);
    slow.Add_force({10, 0, 0});
    EXPECT_NEAR(ball.get_component<Rigid_body>()->pending_force().x, 1.0f, 1e-6) << "factor 0.1";
    EXPECT_EQ(slow.Rigidbody_factor, 20.0f);
}

}  // namespace
