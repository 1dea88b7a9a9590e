#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/game_types.h"
#include "launch/limb_swing.h"
#include "platform/input/input.h"
#include "platform/physics/joint.h"
#include "platform/scene/object_paths.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::shipped_assets;
using test_support::Test_world;

namespace {

// The angle between two rotations, in degrees.
float degrees_between(Quat a, Quat b) {
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2 * std::acos(std::min(d, 1.0f)) * 57.29578f;
}

// After the launch the figure's forearms and shins swing about their elbows and knees, and they
// are back at rest once the swing's 1.2 s are over; the limbs' bodies carry no part of it.
TEST(Limb_swing, TheLaunchedFiguresForearmsAndShinsSwingAboutTheirJointsThenRest) {
    Test_world world;
    world.store().set_int("Intro_seen", 1);
    auto& scenes = world.engine().subsystem<Scene_manager>();
    ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
    ASSERT_TRUE(scenes.load_scene_now("Level_1"));
    world.step_frames(1);
    Scene& scene = *world.engine().active_scene();
    Limb_swing* swing = world.engine().find_active<Limb_swing>();
    ASSERT_EQ(swing, nullptr);  // the figure waits in the barrel, switched off
    const char* limbs[] = {"Lower_arm_left", "Lower_arm_right", "Lower_leg_left",
                           "Lower_leg_right"};
    struct Rest {
        Transform* look;
        Vec3 position;
        Quat rotation;
        Vec3 anchor;
    } rest[4];
    for (int i = 0; i < 4; ++i) {
        Scene_object* limb = find_by_path(scene, std::string("Figure/") + limbs[i]);
        ASSERT_TRUE(limb) << limbs[i];
        Scene_object* look = find_by_path(scene, std::string("Figure/") + limbs[i] + "/Look");
        ASSERT_TRUE(look && limb->get_component<Hinge_joint>()) << limbs[i];
        rest[i] = {&look->transform(), look->transform().local_position(),
                   look->transform().local_rotation(),
                   limb->get_component<Hinge_joint>()->anchor()};
    }
    Input_script script;
    script.tap(world.engine().time().frame + 1, "Fire_button");
    world.engine().subsystem<Input>().set_script(std::move(script));
    // The figure is switched on at the launch (at most 1.15 s after the tap); look 0.2 s on.
    for (int frame = 0; frame < 120 && !world.engine().find_active<Limb_swing>(); ++frame)
        world.step_frames(1);
    world.step_seconds(0.2f);
    swing = world.engine().find_active<Limb_swing>();
    ASSERT_TRUE(swing && swing->swinging());
    float largest = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(limbs[i]);
        const Transform& t = *rest[i].look;
        largest = std::max(largest, degrees_between(t.local_rotation(), rest[i].rotation));
        // The elbow or knee, the hinge's anchor, is where the turned look still puts it.
        const Vec3 anchor_in_look =
            rest[i].rotation.inverse() * (rest[i].anchor - rest[i].position);
        const Vec3 drawn = t.local_position() + t.local_rotation() * anchor_in_look;
        EXPECT_NEAR(drawn.x, rest[i].anchor.x, 1e-4f);
        EXPECT_NEAR(drawn.y, rest[i].anchor.y, 1e-4f);
        EXPECT_NEAR(drawn.z, rest[i].anchor.z, 1e-4f);
    }
    EXPECT_GT(largest, 5.0f);  // a swing a player sees
    world.step_seconds(1.2f);
    EXPECT_FALSE(swing->swinging());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(limbs[i]);
        EXPECT_LT(degrees_between(rest[i].look->local_rotation(), rest[i].rotation), 0.01f);
        EXPECT_NEAR(rest[i].look->local_position().x, rest[i].position.x, 1e-6f);
        EXPECT_NEAR(rest[i].look->local_position().y, rest[i].position.y, 1e-6f);
    }
}

}  // namespace
