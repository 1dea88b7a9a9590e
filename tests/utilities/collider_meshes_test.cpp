/*
 * Checks how the collider mesh component enables and tints its list of renderers when the editor
 * overlay is drawn, and how that stops once the game runs. The fixture tests draw the overlay by
 * hand and never step the world, so the component is created but not started. The run test does
 * step frames, and the last test loads the component from scene data. White serves as a marker
 * colour: a mesh that stays white was not tinted again.
 */
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/render/debug_overlay.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_loader.h"
#include "support/asset_folder.h"
#include "support/test_world.h"
#include "utilities/displaying_collider_meshes.h"

using namespace platform;
using test_support::Test_world;

namespace {

const Color k_red{0.8f, 0, 0, 0.5f};

// Collider meshes as an editor has them: created, not started, the overlay drawn by hand.
class Collider_meshes : public ::testing::Test {
  protected:
    void SetUp() override { world.engine().set_editor_mode(true); }
    // The renderer starts disabled, so a test can tell that the overlay enabled it.
    Renderer& mesh(const char* name) {
        auto& r = world.object(name).add_component<Renderer>(Mesh::primitive(Primitive::Cube));
        r.set_enabled(false);
        return r;
    }
    Displaying_collider_meshes& shower(std::vector<Ref<Renderer>> list) {
        auto& d = world.object("Shower").add_component<Displaying_collider_meshes>();
        d.Renderer_mesh_array = std::move(list);
        return d;
    }
    // The editor drawing its overlay, outside any frame of a running game.
    void draw_overlay() { world.engine().subsystem<Debug_overlay>().render(); }

    Test_world world;
};

TEST_F(Collider_meshes, TheOverlayShowsAndTintsTheMeshesAndRepreparesOnlyWhenTheFirstChanges) {
    auto& a = mesh("A");
    auto& b = mesh("B");
    // The absent entry in the middle must be skipped without cutting the list short: B, after it,
    // is still expected to be prepared.
    auto& d = shower({Ref<Renderer>(a), Ref<Renderer>(), Ref<Renderer>(b)});
    EXPECT_EQ(d.Color_mesh, k_red);
    draw_overlay();
    for (Renderer* r : {&a, &b}) {
        EXPECT_TRUE(r->enabled());
        EXPECT_EQ(r->color(), k_red);
    }

    b.set_color(Color::white());
    draw_overlay();
    EXPECT_EQ(b.color(), Color::white()) << "the first is prepared, so the list is left alone";

    // B is still white from the step above, so its turning red can only come from a new pass over
    // the whole list.
    a.set_enabled(false);
    draw_overlay();
    EXPECT_EQ(b.color(), k_red) << "disabling the first prepares the whole list again";

    // A is enabled and red at this point, so only the mismatch between its colour and Color_mesh
    // can trigger the new pass.
    d.Color_mesh = {0, 0, 1, 0.3f};
    draw_overlay();
    EXPECT_EQ(a.color(), d.Color_mesh);
    EXPECT_EQ(b.color(), d.Color_mesh);
}

TEST_F(Collider_meshes, AListWhoseFirstEntryIsAbsentIsNeverPrepared) {
    auto& b = mesh("B");
    // B is a valid entry, yet it stays disabled and white, because the first entry decides whether
    // the list is prepared.
    shower({Ref<Renderer>(), Ref<Renderer>(b)});
    draw_overlay();
    EXPECT_FALSE(b.enabled());
    EXPECT_EQ(b.color(), Color::white());
}

TEST(Collider_meshes_in_a_run, TheOverlayLeavesTheMeshesAsStartLeftThem) {
    // Both settings get a fresh world, because the start of the game happens once per world.
    for (bool off_mesh_play : {true, false}) {
        SCOPED_TRACE(off_mesh_play);
        Test_world run;
        run.engine().set_editor_mode(true);
        auto& a = run.object("A").add_component<Renderer>(Mesh::primitive(Primitive::Cube));
        auto& d = run.object("Shower").add_component<Displaying_collider_meshes>();
        d.Renderer_mesh_array = {Ref<Renderer>(a)};
        d.Off_mesh_play = off_mesh_play;
        run.engine().subsystem<Debug_overlay>().render();  // tinted while editing
        ASSERT_EQ(a.color(), k_red);

        run.step_frames(2);  // the game starts; each frame draws the overlay in editor mode
        EXPECT_TRUE(d.Play_bool);
        EXPECT_EQ(a.enabled(), !off_mesh_play) << "hidden only when Off_mesh_play is set";
        // In the editing state a white first mesh would be tinted again by the next overlay; here
        // it has to stay white.
        a.set_color(Color::white());
        run.step_frames(1);
        EXPECT_EQ(a.color(), Color::white()) << "the overlay no longer touches the meshes";
        EXPECT_EQ(a.enabled(), !off_mesh_play);
    }
}

TEST(Render_utilities_types, SceneDataSetsTheMeshListAndLeftOutFieldsKeepTheirDefaults) {
    test_support::Asset_folder folder;
    Scene_loader loader(game_registry(), folder.paths());
    Scene_read r = loader.read_scene_text(R"({"name": "T", "objects": [
        {"name": "Mesh", "components": [{"type": "Renderer", "mesh": "Cube"}]},
        {"name": "Camera", "components": [{"type": "Camera"}, {"type": "BlackWhitePostProcessing"}]},
        {"name": "Shower", "components": [{"type": "Displaying_collider_meshes",
            "Renderer_mesh_array": [{"ref": "Mesh"}]}]}]})",
                                          "T.json");
    ASSERT_TRUE(r.ok()) << to_string(r.errors);
    Test_world world;
    Scene& s = loader.build(world.engine(), *r.scene);
    auto& d = *find_by_path(s, "Shower")->get_component<Displaying_collider_meshes>();
    ASSERT_EQ(d.Renderer_mesh_array.size(), 1u);
    // The scene data names only the object; the reference is expected to resolve to the Renderer
    // on it.
    EXPECT_EQ(d.Renderer_mesh_array[0].get(), find_by_path(s, "Mesh")->get_component<Renderer>());
    EXPECT_EQ(d.Color_mesh, k_red);
    EXPECT_TRUE(d.Off_mesh_play);
    EXPECT_FALSE(d.Play_bool);
}

}  // namespace
