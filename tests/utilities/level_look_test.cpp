/*
 * Builds a three-object scene from JSON text and checks which renderers a Level_look component
 * tints. The scene manager is configured first because it supplies the loader; the text is then
 * read, built into the engine and stepped one frame before any colour is looked up by object path.
 */
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

TEST(Level_look, TheLevelsPaletteTintsItsPropsAndNothingElse) {
    Test_world world;
    auto& scenes = world.engine().subsystem<Scene_manager>();
    ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(test_support::shipped_assets()))
                    .empty());
    auto read = scenes.loader()->read_scene_text(R"({ "name": "Look_test", "objects": [
        { "name": "Game", "components": [ { "type": "Level_look",
          "Crown_color": [0.9, 0.1, 0.1, 1], "Trunk_color": [0.1, 0.1, 0.9, 1] } ] },
        { "template": "tree", "name": "Tree_1" },
        { "template": "tree", "name": "Bush" } ] })",
                                                 "Look_test.json");
    ASSERT_TRUE(read.ok()) << to_string(read.errors);
    scenes.loader()->build(world.engine(), *read.scene);
    world.step_frames(1);
    Scene& scene = *world.engine().active_scene();
    auto colour = [&](const char* path) {
        return find_by_path(scene, path)->get_component<Renderer>()->color();
    };
    EXPECT_FLOAT_EQ(colour("Tree_1/Crown").r, 0.9f);
    EXPECT_FLOAT_EQ(colour("Tree_1/Trunk").b, 0.9f);
    // Both objects come from the "tree" template, so only the name differs: a tinted Bush crown
    // would have green 0.1 from Crown_color, not 0.52.
    EXPECT_FLOAT_EQ(colour("Bush/Crown").g, 0.52f) << "not a prop of the prefix: its own colour";
}

}  // namespace
