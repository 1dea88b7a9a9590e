/*
 * Plays the shipped Level_1 with scripted keys and taps, so the input passes through the scene's
 * own objects to the cannon and the figure instead of through parts built by hand. Each script is
 * set and then stepped through, and the next one goes on from the state it left, so the order of
 * the steps within a test matters.
 */
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "hud/interface_administrator.h"
#include "launch/cannon.h"
#include "launch/player_control.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::shipped_assets;
using test_support::Test_world;

namespace desktop_controls_test {

// The shipped level on a desktop: the bound fire key and the arrow keys, no pointer.
class Desktop_level : public ::testing::Test {
  protected:
    // Set up here and not in a constructor, because gtest's fatal assertions need a function that
    // returns void.
    void SetUp() override {
        // Stored before the scene loads, so the key is in place when the level's objects start.
        world.store().set_string("Fire_key", "F");  // as the settings panel's row stores it
        world.engine().subsystem<Screen>().set_size(1280, 720);
        auto& scenes = world.engine().subsystem<Scene_manager>();
        ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
        ASSERT_TRUE(scenes.load_scene_now("Level_1"));
        world.step_frames(2);
        cannon = Cannon::Instance();
        ASSERT_NE(cannon, nullptr);
    }
    void script(Input_script s, int frames) {
        world.engine().subsystem<Input>().set_script(std::move(s));
        world.step_frames(frames);
    }
    // Scripts name absolute frames, so events are put at now() + 1, the next frame to be stepped.
    long long now() { return world.engine().time().frame; }
    Test_world world;
    Cannon* cannon = nullptr;
};

TEST_F(Desktop_level, TheBoundKeyFiresOnlyWhileTheGameRuns) {
    // Start_bool stays true until a shot is taken.
    script(Input_script().key_press(now() + 1, Key_code::Space), 3);
    EXPECT_TRUE(cannon->Start_bool) << "Space is not the fire key";
    script(Input_script().tap(now() + 1, "Menu_button"), 3);
    // Unless the game is really paused, the check after the next key press would prove nothing.
    ASSERT_EQ(world.engine().time().time_scale, 0);
    script(Input_script().key_press(now() + 1, Key_code::F), 3);
    EXPECT_TRUE(cannon->Start_bool) << "the paused game takes no shot";
    script(Input_script().tap(now() + 1, "Resume_button"), 3);
    script(Input_script().key_press(now() + 1, Key_code::F), 3);
    EXPECT_FALSE(cannon->Start_bool) << "the bound key fired";
}

TEST_F(Desktop_level, ArrowKeysSteerTheFigureThroughTheJoysticksEvents) {
    // Ten turning frames and 69 for the 1.15 s make 79, so 100 leave some to spare.
    script(Input_script().key_press(now() + 1, Key_code::F), 100);  // 1.15 s for a super shot
    auto* flight = world.engine().find_active<Player_control>();
    ASSERT_NE(flight, nullptr) << "launched";
    EXPECT_FALSE(flight->Movement_bool);
    script(Input_script().key_down(now() + 1, Key_code::RightArrow), 3);
    EXPECT_TRUE(flight->Movement_bool) << "held keys press the joystick";
    EXPECT_EQ(flight->Movement_direction, (Vec3{1, 0, 0}));
    // This script doesn't mention RightArrow, which is still held from the last one: x stays 1
    // while W adds z. The two are not scaled down to length 1.
    script(Input_script().key_down(now() + 1, Key_code::W), 2);
    EXPECT_EQ(flight->Movement_direction, (Vec3{1, 0, 1}));
    script(Input_script().key_up(now() + 1, Key_code::RightArrow).key_up(now() + 1, Key_code::W),
           2);
    EXPECT_FALSE(flight->Movement_bool) << "letting go releases it";
    EXPECT_EQ(flight->Movement_direction, (Vec3{0, 0, 0}));
}

}  // namespace desktop_controls_test
