/*
 * Builds a whole level from scene text, taps its fire button and steps time until the figure is in
 * flight, so that the parts are tested as they call each other. The test goes in time order: load
 * and build, one frame for the components to start, the tap, a wait for the launch, then the
 * checks in flight. The singletons are read through Instance() only after the build, since the
 * scene's own objects stand behind them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_administrator.h"
#include "game/game_types.h"
#include "hud/end_game_ui.h"
#include "launch/camera_control.h"
#include "launch/cannon.h"
#include "launch/player_control.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_loader.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

// A level as a designer writes it: the fire button calls the cannon, the cannon throws the
// shipped figure, the figure's flight control reports to the game state and the results panel,
// and the follow camera tracks the pelvis.
constexpr const char* k_scene = R"({"name": "Launch", "objects": [
  {"name": "Game", "components": [{"type": "Game_administrator", "Index_lvl": 2}]},
  {"name": "Panel", "components": [{"type": "End_game_UI"}]},
  {"name": "Camera", "position": [0, 4, -8], "components": [{"type": "Camera"},
    {"type": "Camera_control", "Offset": [0, 3, -8]}]},
  {"name": "Cannon", "position": [0, 1, 0], "rotation": [-20, 0, 0], "components": [
    {"type": "Cannon", "Random_percent_rotation": 0, "Random_percent_power": 0,
     "Player_ragdoll": {"ref": "Figure", "component": "Player_control"},
     "Body_ragdoll": [{"ref": "Figure"}, {"ref": "Figure/Chest"}, {"ref": "Figure/Head"},
       {"ref": "Figure/Upper_arm_left"}, {"ref": "Figure/Lower_arm_left"},
       {"ref": "Figure/Upper_arm_right"}, {"ref": "Figure/Lower_arm_right"},
       {"ref": "Figure/Upper_leg_left"}, {"ref": "Figure/Lower_leg_left"},
       {"ref": "Figure/Upper_leg_right"}, {"ref": "Figure/Lower_leg_right"}]}]},
  {"template": "figure", "name": "Figure", "position": [0, 1.5, 0.5], "active": false,
   "components": [{"type": "Player_control", "Body": {"ref": "Figure", "component": "Rigid_body"},
     "Point_camera": {"ref": "Figure"},
     "Body_ragdoll_array": [{"ref": "Figure"}, {"ref": "Figure/Chest"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Fire_button", "components": [{"type": "Rect_transform", "size_delta": [200, 80]},
      {"type": "Ui_image"}, {"type": "Fire_cannon_button"},
      {"type": "Button", "on_click": [{"object": "Canvas/Fire_button",
        "component": "Fire_cannon_button", "method": "Fire_cannon"}]}]}]}]})";

TEST(Launch_scene, TheFireButtonThrowsTheFigureDownTheCourseWithTheCameraBehind) {
    Test_world world;
    world.engine().subsystem<Screen>().set_size(800, 600);
    Scene_loader loader(game_registry(), Asset_paths(test_support::shipped_assets()));
    // The message is evaluated only on failure, so front() is never called on an empty list.
    ASSERT_TRUE(game_registry().problems().empty()) << game_registry().problems().front();
    Scene_read read = loader.read_scene_text(k_scene, "Launch.json");
    ASSERT_TRUE(read.ok()) << to_string(read.errors);
    loader.build(world.engine(), *read.scene);
    world.step_frames(1);

    Cannon* cannon = Cannon::Instance();
    ASSERT_NE(cannon, nullptr);
    // The scene sets 2 on the Game_administrator alone, so the cannon must have got it from there.
    EXPECT_EQ(cannon->Index_lvl, 2);
    world.engine().subsystem<Input>().set_script(
        Input_script().tap(world.engine().time().frame + 1, "Fire_button"));
    world.step_frames(2);
    EXPECT_FALSE(cannon->Start_bool) << "the tap reached the cannon";
    // A wait of 1.5 s leaves about 0.35 s of flight after the launch. The random percentages are 0
    // in the scene, so they add no spread to the throw.
    world.step_seconds(1.5f);  // aimed near the middle: a super shot, launched after 1.15 s

    Scene_object* figure = world.engine().find_object("Figure");
    ASSERT_NE(figure, nullptr) << "launched";
    Player_control* flight = figure->get_component<Player_control>();
    Rigid_body* pelvis = flight->Body.get();
    ASSERT_NE(pelvis, nullptr);
    EXPECT_GT(pelvis->velocity().z, 20);
    world.step_seconds(0.5f);

    Game_administrator* game = Game_administrator::Instance();
    const float flown = pelvis->transform().position().z - flight->Start_position_z;
    // At more than 20 units a second the half second just stepped is worth about 10, on top of the
    // flight before it.
    EXPECT_GT(flown, 10);
    EXPECT_NEAR(game->Find_out_distance(), flown, 1.5f);
    // The scene places the figure at z 0.5 of a 1000-long course: the panel's share of the
    // course is the distance over the 999.5 left to fly.
    EXPECT_FLOAT_EQ(flight->Start_position_z, 0.5f);
    // Turns the share back into a distance: 15 flown gives 15 / 999.5 = 0.015 in the panel, and
    // times 999.5 that is 15 again.
    EXPECT_NEAR(End_game_UI::Instance()->Distance_value * 999.5f,
                static_cast<float>(game->Find_out_distance()), 1e-3f);
    Camera_control* camera = Camera_control::Instance();
    // The test never calls Change_activity, so the level itself has switched the following on.
    // Body and Point_camera both refer to Figure, which makes the pelvis's place the target's.
    const Vec3 expected = pelvis->transform().position() + camera->Offset;
    EXPECT_NEAR(distance(camera->transform().position(), expected), 0, 1e-4f);
    EXPECT_FALSE(game->End_game_bool);

    // The value is looked for as text in the dump, so the check depends on how the dump writes
    // names and numbers.
    const std::string dump = dump_scenes_text(world.engine(), game_registry());
    EXPECT_NE(dump.find("\"Value_indicator\": 1.25"), std::string::npos) << "super shot";
}

}  // namespace
