/*
 * Checks how slow motion reaches its listeners, and how the time scale is set directly. A
 * recording listener writes down its callbacks as text; the tests flip the switch on the game
 * object and compare the list. Listeners subscribe in their first frame, so the order of creating
 * objects, stepping frames and flipping the switch decides what each test proves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_administrator.h"
#include "support/test_world.h"
#include "time/slow_motion_change.h"
#include "time/time_game_change.h"

using namespace platform;
using test_support::Test_world;

namespace {

// Notes its slow-downs and the factor it had at each.
class Recording_listener : public Slow_motion_change {
public:
    std::vector<std::string> calls;
    float factor() const { return Time_dilation_factor; }

protected:
    // std::to_string writes six decimals, so 0.01 is noted as "on 0.010000"; the expected texts
    // are built with the same call.
    void On_dilation() override { calls.push_back("on " + std::to_string(Time_dilation_factor)); }
    void Off_dilation() override { calls.push_back("off"); }
};

class Slow_motion : public ::testing::Test {
protected:
    void SetUp() override {
        game = &world.object("Game").add_component<Game_administrator>();
        world.step_frames(1);
    }
    // Steps a frame before returning, since a listener that has not started has no subscription
    // yet.
    Recording_listener& listener() {
        auto& l = world.object("Listener").add_component<Recording_listener>();
        world.step_frames(1);
        return l;
    }
    using Calls = std::vector<std::string>;
    Test_world world;
    Game_administrator* game = nullptr;
};

TEST_F(Slow_motion, ListenersFollowTheSwitchOncePerChangeWithTheGameStatesFactor) {
    Recording_listener& l = listener();
    EXPECT_FLOAT_EQ(l.factor(), 0.01f);
    game->Time_dilation_active(true);
    l.Time_dilation_active(true);  // a repeated request is ignored
    game->Time_dilation_active(false);
    l.Time_dilation_active(false);
    EXPECT_EQ(l.calls, (Calls{"on " + std::to_string(0.01f), "off"}));
}

// The switch is already on when the listener starts, so its "on" comes from its own first frame
// and not from a later change.
TEST_F(Slow_motion, AListenerThatStartsDuringASlowDownJoinsIt) {
    game->Time_dilation_active(true);
    Recording_listener& l = listener();
    EXPECT_EQ(l.calls, (Calls{"on " + std::to_string(0.01f)}));
    game->Time_dilation_active(false);
    EXPECT_EQ(l.calls.back(), "off");
}

TEST_F(Slow_motion, ADisabledListenerNoLongerReacts) {
    Recording_listener& l = listener();
    l.set_enabled(false);
    // Enabling again does not bring the subscription back, even after a full frame.
    l.set_enabled(true);
    world.step_frames(1);
    game->Time_dilation_active(true);
    EXPECT_TRUE(l.calls.empty()) << "the subscription is made only at the first start";
    EXPECT_TRUE(game->Time_dilation_d.empty());
}

TEST(Slow_motion_without_game_state, KeepsItsFactorAndNeverSubscribes) {
    Test_world world;
    auto& l = world.object("Listener").add_component<Recording_listener>();
    world.step_frames(1);
    EXPECT_FLOAT_EQ(l.factor(), 0.1f);
    // The game object comes after the listener's first frame, which is too late for it to
    // subscribe.
    auto& game = world.object("Game").add_component<Game_administrator>();
    world.step_frames(1);
    game.Time_dilation_active(true);
    EXPECT_TRUE(l.calls.empty());
}

TEST(Time_game_change, StopsAndRestoresTheTimeScale) {
    Test_world world;
    auto& t = world.object("Time").add_component<Time_game_change>();
    t.Time_stop();
    const double before = world.engine().time().time;
    world.step_frames(10);
    EXPECT_EQ(world.engine().time().time, before);
    t.Time_slowdown(1);
    // At scale 1, six frames of 1/60 second add 0.1 to the game time; the ten frames before added
    // nothing.
    world.step_frames(6);
    EXPECT_NEAR(world.engine().time().time - before, 0.1, 1e-6);
    t.Time_slowdown(0.5f);
    EXPECT_EQ(world.engine().time().time_scale, 0.5f);
    t.Time_play();
    EXPECT_EQ(world.engine().time().time_scale, 1.0f);
}

}  // namespace
