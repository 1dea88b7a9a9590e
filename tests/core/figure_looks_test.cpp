/*
 * Checks that star totals unlock figure looks, that a locked look can't be chosen, and that the
 * chosen look reaches the figure in a real level. Stars are written straight into the test world's
 * store, and the looks' static functions answer from it with no reset between calls. The second
 * test loads a shipped level and compares the chest colour with the look table.
 */
#include <gtest/gtest.h>

#include "core/figure_looks.h"
#include "game/game_types.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/transform.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using test_support::Test_world;

namespace {

// Each level holds its stars as low bits: 7 is three, and a rest of n becomes (1 << n) - 1. For 5
// stars, Stars1 gets 7 and Stars2 gets 3. Levels past the last one written keep their old value,
// so a smaller later call does not lower the total by itself.
void earn_stars(Test_world& world, int stars) {
    // Three stars a level, the rest on the next level.
    for (int level = 1; stars > 0; ++level, stars -= 3)
        world.store().set_int("Stars" + std::to_string(level), stars >= 3 ? 7 : (1 << stars) - 1);
}

TEST(Figure_looks, StarsOpenTheLooksAndOnlyAnOpenLookIsWorn) {
    Test_world world;
    ASSERT_GE(Figure_looks::All().size(), 4u);
    EXPECT_TRUE(Figure_looks::Unlocked(0)) << "the first look is everyone's";
    EXPECT_FALSE(Figure_looks::Wear(1));
    EXPECT_EQ(world.store().get_int("Figure_look", -1), -1) << "a locked look is not saved";
    earn_stars(world, 2);
    EXPECT_FALSE(Figure_looks::Unlocked(1)) << "2 stars, the second look needs 3";
    earn_stars(world, 3);
    EXPECT_TRUE(Figure_looks::Wear(1));
    EXPECT_EQ(Figure_looks::Worn(), 1);
    EXPECT_FALSE(Figure_looks::Unlocked(4)) << "no look past the last";
    // An erased store takes the stars away: the saved look is worn no more, nor lost.
    world.store().delete_key("Stars1");
    EXPECT_EQ(Figure_looks::Worn(), 0);
    world.store().set_int("Figure_look", 99);
    EXPECT_EQ(Figure_looks::Worn(), 0) << "a look that does not exist reads as the first";
}

TEST(Figure_looks, TheFigureWearsTheSavedLookInALevel) {
    Test_world world;
    earn_stars(world, 12);
    // Wearing comes before the scene load, so the figure has to take the look from the store when
    // it starts.
    ASSERT_TRUE(Figure_looks::Wear(3));
    auto& scenes = world.engine().subsystem<platform::Scene_manager>();
    ASSERT_TRUE(scenes.configure(game_registry(), platform::Asset_paths(test_support::shipped_assets()))
                    .empty());
    ASSERT_TRUE(scenes.load_scene_now("Level_1"));
    world.step_frames(1);
    platform::Scene* scene = world.engine().active_scene();
    platform::Scene_object* figure = platform::find_by_path(*scene, "Figure");
    platform::Scene_object* chest = platform::find_by_path(*scene, "Figure/Chest/Look");
    ASSERT_TRUE(figure && chest);
    // The figure waits inactive in the cannon; launched, it starts in the worn look.
    figure->set_active(true);
    world.step_frames(1);
    // The expected colour is read from the table, so a changed palette does not break the test.
    const platform::Color want = Figure_looks::All()[3].chest;
    const platform::Color got = chest->get_component<platform::Renderer>()->color();
    EXPECT_FLOAT_EQ(got.r, want.r);
    EXPECT_FLOAT_EQ(got.g, want.g);
    EXPECT_FLOAT_EQ(got.b, want.b);
}

}  // namespace
