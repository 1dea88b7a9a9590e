/*
 * Checks how the end of a run slows the world's time scale and how it comes back. The game state
 * and the beat sit on one object, and winning through End_game() sets the beat off, while
 * Play_beat() starts it directly.
 */
#include <gtest/gtest.h>

#include "core/game_administrator.h"
#include "support/test_world.h"
#include "time/finish_slow_beat.h"

using namespace platform;
using test_support::Test_world;

namespace {

class Finish_beat : public ::testing::Test {
protected:
    void SetUp() override {
        auto& o = world.object("Game");
        game = &o.add_component<Game_administrator>();
        beat = &o.add_component<Finish_slow_beat>();
        world.step_frames(1);
    }
    float scale() { return world.engine().time().time_scale; }
    Test_world world;
    Game_administrator* game = nullptr;
    Finish_slow_beat* beat = nullptr;
};

TEST_F(Finish_beat, AWonRunSlowsTheWorldForItsBeatOfRealTimeThenNormalTimeReturns) {
    game->End_game(true);
    EXPECT_FLOAT_EQ(scale(), 0.25f);
    world.step_frames(70);  // 1.17 s of real time at 60 frames a second
    EXPECT_FLOAT_EQ(scale(), 0.25f);
    // 73 frames are about 1.22 s, so the beat must end between 1.17 s and that.
    world.step_frames(3);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    beat->Play_beat();
    EXPECT_FLOAT_EQ(scale(), 1.0f) << "once a scene";
}

TEST_F(Finish_beat, ALostRunHasNoBeatAndAPauseDuringTheBeatStands) {
    game->End_game(false);
    EXPECT_FLOAT_EQ(scale(), 1.0f);

    beat->Play_beat();
    world.engine().time().time_scale = 0;  // the game menu opens
    // 100 frames, about 1.67 s, outlast the beat, so its end must not overwrite the menu's 0.
    world.step_frames(100);
    EXPECT_FLOAT_EQ(scale(), 0.0f);
}

TEST_F(Finish_beat, LeavingTheSceneDuringTheBeatLeavesNormalTime) {
    beat->Play_beat();
    // Destroyed while the scale is still lowered, so the beat's own end never comes to restore it.
    world.engine().destroy(beat->object());
    world.step_frames(1);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

}  // namespace
