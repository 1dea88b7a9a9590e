#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "game/game_types.h"
#include "editor/play_reload.h"
#include "editor/scene_editor.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "support/asset_folder.h"
#include "support/file_bytes.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Asset_folder;

namespace {

// A camera 20 above the origin looking straight down (screen right is +x, screen up is +z),
// a crate on the ground at the origin, and a boost wall that points at a target.
const char* const k_editor_scene = R"({ "name": "Yard",
  "objects": [
    { "name": "Eye", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
      "components": [ { "type": "Camera" } ] },
    { "template": "box", "name": "Crate", "position": [0, 0.5, 0] },
    { "name": "Target", "position": [8, 0.5, 0], "components": [ { "type": "Renderer", "mesh": "Cube" } ] },
    { "name": "Booster", "position": [-6, 0.5, 0],
      "components": [ { "type": "Renderer", "mesh": "Cube" },
                      { "type": "Wall_finish_direction", "Finish_point": { "ref": "Target" } } ] }
  ] }
)";
const char* const k_box =
    R"({ "name": "Box", "components": [ { "type": "Renderer", "mesh": "Cube" } ] })";

// Screen points of the 1280 × 720 view: one unit on the crate's plane (19.5 below the camera,
// 60° field of view) is 360 / (19.5 · tan 30°) = 31.98 pixels.
constexpr float k_pixels_per_unit = 31.98f;
const Vec2 k_centre{640, 360};

struct Editor_world {
    Asset_folder assets;
    test_support::Test_world world;
    std::unique_ptr<Scene_editor> editor;

    explicit Editor_world(bool watch = true, const std::string& scene = k_editor_scene) {
        assets.write_build({"Yard"});
        assets.write_scene("Yard", scene);
        assets.write_template("box", k_box);
        const std::string words = "StreamingAssets/Languages/Editor/Eng.xml";
        assets.write(words, test_support::read_file(test_support::shipped_assets() / words));
        Engine& e = world.engine();
        e.subsystem<Screen>().set_size(1280, 720);
        Scene_manager& scenes = e.subsystem<Scene_manager>();
        EXPECT_TRUE(scenes.configure(game_registry(), assets.paths()).empty());
        EXPECT_TRUE(scenes.load_scene_now(0));
        editor = std::make_unique<Scene_editor>(e, assets.paths(), 0, watch);
        std::string error;
        EXPECT_TRUE(editor->start(error)) << error;
    }
    Engine& engine() { return world.engine(); }
    void script(Input_script s) { engine().subsystem<Input>().set_script(std::move(s)); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) editor->frame(1.0f / 60.0f);
    }
    Scene_object* live(const std::string& path) {
        return find_by_path(*engine().active_scene(), path);
    }
    std::string panel_text() const {
        std::string all;
        // Long lines are cut at spaces: joined with one they read whole again.
        for (const Overlay_line& l : editor->panel()) all += l.text + " ";
        return all;
    }
};

// The frame the editor is about to run (editor frames count from 1).
long long next_frame(Engine& e) {
    return e.time().frame + 1;
}

// The middle of the editor's button showing `label`, from the overlay's own objects.
std::optional<Vec2> button_centre(Engine& e, const std::string& label) {
    for (const auto& scene : e.scenes()) {
        if (scene->name() != "Editor_overlay") continue;
        for (int i = 0; i < 40; ++i) {
            Scene_object* text = find_by_path(*scene, "Editor_canvas/Label_" + std::to_string(i));
            if (!text || !text->active_in_hierarchy() ||
                text->get_component<Ui_text>()->text != label)
                continue;
            auto corners = text->get_component<Rect_transform>()->world_corners();
            return Vec2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        }
    }
    return std::nullopt;
}

}  // namespace

TEST(Scene_editor, ClickPicksTheCopyADragMovesItOnTheGridAndSaveWritesOnlyThat) {
    // With watching off, the save alone clears the unsaved mark; with it on, the watcher also
    // sees the save as the editor's own.
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watching" : "not watching");
        Editor_world w(watch);
        const long long f = next_frame(w.engine());
        Input_script s;
        s.pointer_down(f, k_centre);
        s.pointer_move(f + 1, k_centre + Vec2{2 * k_pixels_per_unit, 0});
        // 4.3 units right and 2.8 up: snapped to the unit grid, 4 and 3.
        s.pointer_move(f + 2, k_centre + Vec2{4.3f * k_pixels_per_unit, 2.8f * k_pixels_per_unit});
        s.pointer_up(f + 3, k_centre + Vec2{4.3f * k_pixels_per_unit, 2.8f * k_pixels_per_unit});
        s.key_down(f + 4, Key_code::LeftControl);
        s.key_press(f + 5, Key_code::S);
        w.script(std::move(s));
        w.frames(8);

        EXPECT_EQ(w.editor->selection(), "Crate");
        std::string expected = k_editor_scene;
        expected.replace(expected.find("[0, 0.5, 0]"), 11, "[4, 0.5, 3]");
        EXPECT_EQ(w.assets.read("scenes/Yard.json"), expected);
        EXPECT_FALSE(w.editor->unsaved());
        ASSERT_TRUE(w.live("Crate"));
        EXPECT_EQ(w.live("Crate")->transform().position(), (Vec3{4, 0.5f, 3}));
        EXPECT_NE(w.panel_text().find("Position 4, 0.5, 3"), std::string::npos) << w.panel_text();
        EXPECT_NE(w.panel_text().find("Components: Renderer"), std::string::npos) << w.panel_text();

        // Undone after the save: unsaved again, the file as saved; redone: the saved text again.
        const long long g = next_frame(w.engine());
        Input_script u;
        u.key_down(g, Key_code::LeftControl);
        u.key_press(g + 1, Key_code::Z);
        u.key_press(g + 3, Key_code::Y);
        w.script(std::move(u));
        w.frames(2);
        EXPECT_NE(w.editor->document().vec3("Crate", "position"), (Vec3{4, 0.5f, 3}));
        EXPECT_TRUE(w.editor->unsaved());
        EXPECT_EQ(w.assets.read("scenes/Yard.json"), expected);
        w.frames(3);
        EXPECT_EQ(w.editor->document().vec3("Crate", "position"), (Vec3{4, 0.5f, 3}));
        EXPECT_FALSE(w.editor->unsaved());
    }
}

TEST(Scene_editor, KeysMoveTurnSizeCopyAndRemoveAndUndoWalksBack) {
    Editor_world w(false);
    const long long f = next_frame(w.engine());
    Input_script s;
    s.click(f, k_centre);
    s.key_press(f + 2, Key_code::RightArrow);
    s.key_press(f + 4, Key_code::G);  // grid 1 -> 2
    s.key_press(f + 6, Key_code::UpArrow);
    s.key_press(f + 8, Key_code::R);
    s.key_press(f + 10, Key_code::Equals);
    w.script(std::move(s));
    w.frames(12);
    const Scene_document& d = w.editor->document();
    EXPECT_EQ(w.editor->grid_step(), 2);
    EXPECT_EQ(d.vec3("Crate", "position"), (Vec3{1, 0.5f, 2}));
    EXPECT_EQ(d.vec3("Crate", "rotation"), (Vec3{0, 15, 0}));
    EXPECT_EQ(d.vec3("Crate", "scale"), (Vec3{1.25f, 1.25f, 1.25f}));
    EXPECT_TRUE(w.editor->unsaved());

    const long long g = next_frame(w.engine());
    Input_script t;
    t.key_down(g, Key_code::LeftControl);
    t.key_press(g + 1, Key_code::D);
    t.key_up(g + 3, Key_code::LeftControl);
    w.script(std::move(t));
    w.frames(5);
    EXPECT_EQ(w.editor->selection(), "Crate_2");
    EXPECT_EQ(d.vec3("Crate_2", "position"), (Vec3{3, 0.5f, 2}));  // one grid step aside
    ASSERT_TRUE(w.live("Crate_2"));

    const long long h = next_frame(w.engine());
    Input_script u;
    u.key_press(h, Key_code::Delete);
    u.key_down(h + 2, Key_code::LeftControl);
    for (int i = 0; i < 3; ++i) u.key_press(h + 3 + 2 * i, Key_code::Z);
    w.script(std::move(u));
    w.frames(10);
    // Removed, then undone: the copy is back, then the copy and the size go.
    EXPECT_FALSE(d.has_object("Crate_2"));
    EXPECT_FALSE(w.live("Crate_2"));
    EXPECT_EQ(d.vec3("Crate", "scale"), std::nullopt);
    EXPECT_EQ(d.vec3("Crate", "rotation"), (Vec3{0, 15, 0}));

    const long long k = next_frame(w.engine());
    Input_script r;
    r.key_press(k, Key_code::Y);
    w.script(std::move(r));
    w.frames(2);
    EXPECT_EQ(d.vec3("Crate", "scale"), (Vec3{1.25f, 1.25f, 1.25f}));
}

TEST(Scene_editor, AnEditThatWouldNotLoadIsRefusedWithItsError) {
    Editor_world w(false);
    const std::string before = w.editor->document().text();
    const long long f = next_frame(w.engine());
    Input_script s;
    s.click(f, k_centre + Vec2{8 * k_pixels_per_unit, 0});
    // The booster points at the target: without it the scene would not load.
    s.key_press(f + 2, Key_code::Delete);
    w.script(std::move(s));
    w.frames(4);
    EXPECT_EQ(w.editor->selection(), "Target");
    EXPECT_EQ(w.editor->document().text(), before);
    EXPECT_TRUE(w.live("Target"));
    EXPECT_FALSE(w.editor->unsaved());
    const std::string panel = w.panel_text();
    EXPECT_NE(panel.find("That edit would not load"), std::string::npos) << panel;
    EXPECT_NE(panel.find("Yard.json: object 'Booster', component 'Wall_finish_direction', "
                         "field 'Finish_point'"),
              std::string::npos)
        << panel;
}

TEST(Scene_editor, PlacesPaletteTemplatesWhereThePointerMeetsTheGround) {
    Editor_world w(false);
    w.assets.write_template("crate", R"({ "name": "Crate", "position": [0, 0.5, 0],
        "components": [ { "type": "Renderer", "mesh": "Cube" } ] })");
    const long long f = next_frame(w.engine());
    Input_script s;
    // 5.2 units right, 7.9 up on the ground (20 below the camera: 31.18 pixels a unit).
    s.pointer_move(f, k_centre + Vec2{5.2f * 31.18f, 7.9f * 31.18f});
    s.key_press(f + 1, Key_code::Alpha2);
    w.script(std::move(s));
    w.frames(3);
    // The name is taken: the placed one is the second.
    EXPECT_EQ(w.editor->selection(), "Crate_2");
    EXPECT_EQ(w.editor->document().vec3("Crate_2", "position"), (Vec3{5, 0.5f, 8}));
    ASSERT_TRUE(w.live("Crate_2"));
    EXPECT_NE(w.editor->document().text().find(
                  R"({ "template": "crate", "name": "Crate_2", "position": [5, 0.5, 8] })"),
              std::string::npos);
}

TEST(Scene_editor, WatchingReloadsChangedFilesInPlaceAndKeepsTheEditorCamera) {
    Editor_world w;
    Input_script s;
    s.key_down(next_frame(w.engine()), Key_code::W);
    s.key_up(next_frame(w.engine()) + 30, Key_code::W);
    w.script(std::move(s));
    w.frames(32);
    const Vec3 eye = Camera::main()->transform().position();
    ASSERT_NE(eye, (Vec3{0, 20, 0}));  // the editor camera moved away from the file's

    std::string changed = k_editor_scene;
    changed.replace(changed.find("[0, 0.5, 0]"), 11, "[2, 0.5, -3]");
    w.assets.write_scene("Yard", changed);
    w.frames(1);
    ASSERT_TRUE(w.live("Crate"));
    EXPECT_EQ(w.live("Crate")->transform().position(), (Vec3{2, 0.5f, -3}));
    EXPECT_EQ(w.editor->document().text(), changed);
    EXPECT_FALSE(w.editor->unsaved());
    EXPECT_EQ(Camera::main()->transform().position(), eye);

    // A template the scene uses counts too.
    w.assets.write_template("box", R"({ "name": "Box", "scale": [3, 3, 3],
        "components": [ { "type": "Renderer", "mesh": "Cube" } ] })");
    w.frames(1);
    EXPECT_EQ(w.live("Crate")->transform().local_scale(), (Vec3{3, 3, 3}));
    EXPECT_NE(w.panel_text().find("Reloaded templates/box.json"), std::string::npos)
        << w.panel_text();

    // And a template that a template uses: one level down, then its own change.
    w.assets.write_template("lid", R"({ "name": "Lid", "position": [0, 1, 0],
        "components": [ { "type": "Renderer", "mesh": "Cube" } ] })");
    w.assets.write_template("box", R"({ "name": "Box", "scale": [3, 3, 3],
        "components": [ { "type": "Renderer", "mesh": "Cube" } ],
        "children": [ { "template": "lid", "name": "Lid" } ] })");
    w.frames(1);
    ASSERT_TRUE(w.live("Crate/Lid"));
    EXPECT_EQ(w.live("Crate/Lid")->transform().local_scale(), (Vec3{1, 1, 1}));
    w.assets.write_template("lid", R"({ "name": "Lid", "position": [0, 1, 0], "scale": [2, 2, 2],
        "components": [ { "type": "Renderer", "mesh": "Cube" } ] })");
    w.frames(1);
    ASSERT_TRUE(w.live("Crate/Lid"));
    EXPECT_EQ(w.live("Crate/Lid")->transform().local_scale(), (Vec3{2, 2, 2}));
    EXPECT_NE(w.panel_text().find("Reloaded templates/lid.json"), std::string::npos)
        << w.panel_text();
}

TEST(Scene_editor, ABrokenFileOnDiskKeepsTheLastGoodSceneAndNamesTheError) {
    Editor_world w;
    Scene_object* crate = w.live("Crate");
    ASSERT_TRUE(crate);
    const struct {
        const char* what;
        std::string text;
        std::string named;
    } cases[] = {
        {"a misspelt field",
         std::string(k_editor_scene)
             .replace(std::string(k_editor_scene).find("\"Finish_point\""), 14, "\"Finish_pont\""),
         "Yard.json: object 'Booster', component 'Wall_finish_direction', field 'Finish_pont'"},
        {"text that is not JSON", "{ \"name\": \"Yard\", \"objects\": [ ", "Yard.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log_capture log;
        w.assets.write_scene("Yard", c.text);
        w.frames(1);
        EXPECT_EQ(w.live("Crate"), crate);  // the same object: nothing was rebuilt
        EXPECT_EQ(w.editor->document().text(), k_editor_scene);
        EXPECT_NE(w.panel_text().find(c.named), std::string::npos) << w.panel_text();
        bool logged = false;
        for (const std::string& line : log.lines())
            logged = logged || line.find(c.named) != std::string::npos;
        EXPECT_TRUE(logged);
    }
    // Mended, it loads again.
    std::string mended = k_editor_scene;
    mended.replace(mended.find("[0, 0.5, 0]"), 11, "[1, 0.5, 1]");
    w.assets.write_scene("Yard", mended);
    w.frames(1);
    ASSERT_TRUE(w.live("Crate"));
    EXPECT_EQ(w.live("Crate")->transform().position(), (Vec3{1, 0.5f, 1}));
    EXPECT_EQ(w.panel_text().find("Finish_pont"), std::string::npos) << w.panel_text();
}

TEST(Scene_editor, AChangeOnDiskDoesNotOverwriteUnsavedEdits) {
    Editor_world w;
    Input_script s;
    s.click(next_frame(w.engine()), k_centre);
    s.key_press(next_frame(w.engine()) + 2, Key_code::RightArrow);
    w.script(std::move(s));
    w.frames(4);
    ASSERT_TRUE(w.editor->unsaved());
    const std::string mine = w.editor->document().text();
    std::string theirs = k_editor_scene;
    theirs.replace(theirs.find("[0, 0.5, 0]"), 11, "[0, 0.5, 7]");
    w.assets.write_scene("Yard", theirs);
    w.frames(1);
    EXPECT_EQ(w.editor->document().text(), mine);
    EXPECT_EQ(w.live("Crate")->transform().position(), (Vec3{1, 0.5f, 0}));
    EXPECT_NE(w.panel_text().find("changed on disk"), std::string::npos) << w.panel_text();
}

TEST(Scene_editor, PlayingRunsTheEditedSceneAndComingBackKeepsTheEditingState) {
    Editor_world w(false);
    Input_script s;
    const long long f = next_frame(w.engine());
    s.click(f, k_centre);
    s.key_press(f + 2, Key_code::RightArrow);
    s.key_press(f + 4, Key_code::F5);
    w.script(std::move(s));
    w.frames(6);
    ASSERT_TRUE(w.editor->playing());
    const std::string edited = w.editor->document().text();
    // Playing: the scene's camera, the edit in the scene, frames running.
    EXPECT_EQ(Camera::main()->transform().position(), (Vec3{0, 20, 0}));
    EXPECT_EQ(w.live("Crate")->transform().position(), (Vec3{1, 0.5f, 0}));
    // Back by touch, through the button the game shows while the editor plays.
    w.frames(1);
    const std::optional<Vec2> back = button_centre(w.engine(), "Back to the editor");
    ASSERT_TRUE(back);
    const long long before = w.engine().time().frame;
    Input_script t;
    t.pointer_down(before + 10, *back, 2);
    t.pointer_up(before + 11, *back, 2);
    w.script(std::move(t));
    w.frames(12);
    EXPECT_FALSE(w.editor->playing());
    EXPECT_EQ(w.editor->selection(), "Crate");
    EXPECT_EQ(w.editor->document().text(), edited);
    EXPECT_TRUE(w.editor->unsaved());
    Input_script u;
    u.key_down(next_frame(w.engine()), Key_code::LeftControl);
    u.key_press(next_frame(w.engine()) + 1, Key_code::Z);
    w.script(std::move(u));
    w.frames(3);
    EXPECT_EQ(w.editor->document().text(), k_editor_scene);  // the history came back too
}

TEST(Play_reload, AChangedFileRestartsTheRunningSceneAndABrokenOneLeavesItRunning) {
    // Written in place, or saved through a new file renamed onto the old one (as many editors do).
    for (bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed onto" : "written in place");
        Asset_folder assets;
        const auto save = [&](const std::string& scene, const std::string& text) {
            if (!renamed) return assets.write_scene(scene, text);
            assets.write("scenes/" + scene + ".json.new", text);
            std::filesystem::rename(assets.root() / "scenes" / (scene + ".json.new"),
                                    assets.root() / "scenes" / (scene + ".json"));
        };
        assets.write_build({"Yard"});
        assets.write_scene("Yard", k_editor_scene);
        assets.write_template("box", k_box);
        test_support::Test_world world;
        Engine& e = world.engine();
        Scene_manager& scenes = e.subsystem<Scene_manager>();
        ASSERT_TRUE(scenes.configure(game_registry(), assets.paths()).empty());
        ASSERT_TRUE(scenes.load_scene_now(0));
        Play_reload reload(e, assets.paths());
        e.step_frame(1.0f / 60.0f);
        reload.after_frame();
        Scene_object* crate = find_by_path(*e.active_scene(), "Crate");

        std::string broken = k_editor_scene;
        broken.replace(broken.find("\"mesh\": \"Cube\" },"), 17, "\"mesh\": \"Pyramid\" },");
        save("Yard", broken);
        e.step_frame(1.0f / 60.0f);
        reload.after_frame();
        EXPECT_EQ(find_by_path(*e.active_scene(), "Crate"), crate);
        ASSERT_FALSE(reload.shown().empty());
        EXPECT_NE(
            reload.shown().back().text.find("object 'Booster', component 'Renderer', field 'mesh'"),
            std::string::npos)
            << reload.shown().back().text;

        std::string moved = k_editor_scene;
        moved.replace(moved.find("[0, 0.5, 0]"), 11, "[0, 0.5, 9]");
        save("Yard", moved);
        e.step_frame(1.0f / 60.0f);
        reload.after_frame();
        ASSERT_TRUE(find_by_path(*e.active_scene(), "Crate"));
        EXPECT_EQ(find_by_path(*e.active_scene(), "Crate")->transform().position(),
                  (Vec3{0, 0.5f, 9}));
    }
}

TEST(Scene_editor, WorksByTouchAlone) {
    Editor_world w(false);
    w.assets.write_template("crate", R"({ "name": "Crate", "position": [0, 0.5, 0],
        "components": [ { "type": "Renderer", "mesh": "Cube" } ] })");
    w.frames(1);
    const std::optional<Vec2> copy = button_centre(w.engine(), "Copy");
    const std::optional<Vec2> forward = button_centre(w.engine(), "Forward");
    const std::optional<Vec2> crate = button_centre(w.engine(), "Crate");
    ASSERT_TRUE(copy && forward && crate);
    const int finger = 3;
    const long long f = next_frame(w.engine());
    Input_script s;
    // A finger drags the crate 3 units up the screen (+z), then taps Copy.
    s.pointer_down(f, k_centre, finger);
    s.pointer_move(f + 1, k_centre + Vec2{0, 3 * k_pixels_per_unit}, finger);
    s.pointer_up(f + 2, k_centre + Vec2{0, 3 * k_pixels_per_unit}, finger);
    s.pointer_down(f + 4, *copy, finger);
    s.pointer_up(f + 5, *copy, finger);
    // The palette button places at the middle of the screen, where the ground is (0, 0, 0).
    s.pointer_down(f + 7, *crate, finger);
    s.pointer_up(f + 8, *crate, finger);
    // Forward held for 30 frames: 12 units a second for half a second.
    s.pointer_down(f + 10, *forward, finger);
    s.pointer_up(f + 40, *forward, finger);
    w.script(std::move(s));
    const Vec3 eye = Camera::main()->transform().position();
    w.frames(45);
    const Scene_document& d = w.editor->document();
    EXPECT_EQ(d.vec3("Crate", "position"), (Vec3{0, 0.5f, 3}));
    EXPECT_EQ(d.vec3("Crate_2", "position"), (Vec3{1, 0.5f, 3}));
    EXPECT_EQ(d.vec3("Crate_3", "position"), (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(w.editor->selection(), "Crate_3");
    // The camera looks straight down: forward on the ground plane is +z.
    const Vec3 moved = Camera::main()->transform().position() - eye;
    EXPECT_NEAR(moved.z, 6, 0.25f);
    EXPECT_NEAR(moved.x, 0, 1e-3f);
}

TEST(Scene_editor, ClosingWithUnsavedEditsWritesThemBesideTheFile) {
    Editor_world w(false);
    std::ostringstream quiet;
    w.editor->keep_unsaved(quiet);  // nothing to keep
    EXPECT_FALSE(std::filesystem::exists(w.assets.root() / "scenes/Yard.json.unsaved"));
    Input_script s;
    s.click(next_frame(w.engine()), k_centre);
    s.key_press(next_frame(w.engine()) + 2, Key_code::UpArrow);
    w.script(std::move(s));
    w.frames(4);
    std::ostringstream said;
    w.editor->keep_unsaved(said);
    EXPECT_EQ(w.assets.read("scenes/Yard.json.unsaved"), w.editor->document().text());
    EXPECT_EQ(w.assets.read("scenes/Yard.json"), k_editor_scene);
    EXPECT_NE(said.str().find("Yard.json.unsaved"), std::string::npos) << said.str();
}

TEST(Scene_editor, ATemplatePlacedBeforeSavingIsWatchedToo) {
    Editor_world w;
    w.assets.write_template("crate", R"({ "name": "Crate", "position": [0, 0.5, 0],
        "components": [ { "type": "Renderer", "mesh": "Cube" } ] })");
    Input_script s;
    s.key_press(next_frame(w.engine()), Key_code::Alpha2);
    w.script(std::move(s));
    w.frames(2);
    ASSERT_EQ(w.editor->selection(), "Crate_2");
    ASSERT_TRUE(w.editor->unsaved());
    w.assets.write_template("crate",
                            R"({ "name": "Crate", "position": [0, 0.5, 0], "scale": [2, 2, 2],
        "components": [ { "type": "Renderer", "mesh": "Cube" } ] })");
    w.frames(1);
    ASSERT_TRUE(w.live("Crate_2"));
    EXPECT_EQ(w.live("Crate_2")->transform().local_scale(), (Vec3{2, 2, 2}));
    EXPECT_TRUE(w.editor->unsaved());  // the placed crate is still only in the editor
}

TEST(Scene_editor, AClickSelectsWithoutMovingEvenOffTheGrid) {
    std::string scene = k_editor_scene;
    scene.replace(scene.find("[0, 0.5, 0]"), 11, "[0.3, 0.5, 0.2]");
    Editor_world w(false, scene);
    Input_script s;
    const long long f = next_frame(w.engine());
    s.pointer_down(f, k_centre);
    s.pointer_move(f + 1, k_centre + Vec2{2, 1});  // a hand's tremble, not a drag
    s.pointer_up(f + 2, k_centre + Vec2{2, 1});
    w.script(std::move(s));
    w.frames(4);
    EXPECT_EQ(w.editor->selection(), "Crate");
    EXPECT_EQ(w.editor->document().text(), scene);
    EXPECT_FALSE(w.editor->unsaved());
    EXPECT_EQ(w.live("Crate")->transform().position(), (Vec3{0.3f, 0.5f, 0.2f}));
}
