/*
 * Checks that Blinking_effect components described in scene JSON come out of the loader with their
 * renderer references resolved, left-out fields at their defaults, and a flash that tints the
 * renderers and then restores them. The text is read into a Scene_read, built into a live scene
 * and driven frame by frame. One frame runs before Activation, and in it the component records the
 * original colours it later returns to.
 */
#include <gtest/gtest.h>

#include "characters/blinking_effect.h"
#include "game/game_types.h"
#include "platform/scene/scene_loader.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Asset_folder;
using test_support::Test_world;

namespace {

TEST(Characters_types, ABlinkingEffectFromSceneDataFlashesTheRenderersItNames) {
    Asset_folder folder;
    Scene_loader loader(game_registry(), folder.paths());
    Scene_read r = loader.read_scene_text(R"({"name": "T", "objects": [
        {"name": "Body", "children": [
            {"name": "Head", "components": [{"type": "Renderer", "mesh": "Sphere", "color": [0, 0, 1, 1]}]},
            {"name": "Legs", "components": [{"type": "Renderer", "mesh": "Cube", "color": "#00FF00"}]}],
         "components": [{"type": "Blinking_effect", "Number_repetitions": 1, "Smoothness": 0.5,
            "Material_body_array": [{"ref": "Body/Head"}, {"ref": "Body/Legs"}]}]},
        {"name": "Plain", "components": [{"type": "Blinking_effect"}]}]})",
                                          "T.json");
    ASSERT_TRUE(r.ok()) << to_string(r.errors);
    Test_world world;
    Scene& s = loader.build(world.engine(), *r.scene);
    auto& blink = *find_by_path(s, "Body")->get_component<Blinking_effect>();
    auto& head = *find_by_path(s, "Body/Head")->get_component<Renderer>();
    ASSERT_EQ(blink.Material_body_array.size(), 2u);
    EXPECT_EQ(blink.Material_body_array[0].get(), &head);

    auto& plain = *find_by_path(s, "Plain")->get_component<Blinking_effect>();
    EXPECT_EQ(plain.Color_damage, (Color{1, 0, 0, 1})) << "fields left out keep their defaults";
    EXPECT_EQ(plain.Speed_effect_damage, 0.01f);

    world.step_frames(1);
    EXPECT_EQ(blink.Default_color_body_array, (std::vector<Color>{{0, 0, 1, 1}, {0, 1, 0, 1}}));
    blink.Activation();
    // With Smoothness 0.5, one frame blends halfway from blue (0, 0, 1) to the default red (1, 0,
    // 0), giving (0.5, 0, 0.5). Three more frames finish the single repetition and bring the blue
    // back.
    world.step_frames(1);
    EXPECT_EQ(head.color(), (Color{0.5f, 0, 0.5f, 1}));
    world.step_frames(3);
    EXPECT_EQ(head.color(), (Color{0, 0, 1, 1}));
}

}  // namespace
