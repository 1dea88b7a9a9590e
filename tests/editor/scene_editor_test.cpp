/*
 * Drives the scene editor with scripted keys, mouse and touch, one frame at a time, and checks
 * what comes of it. Editor_world writes a small asset folder, loads its scene into a test engine
 * and starts an editor on it. A test then builds an Input_script from absolute frame numbers,
 * hands it over, runs enough frames to play it out, and compares the document's text, the live
 * objects, the panel's words and the files on disk. The script has to be set before its frames
 * run, so next_frame is read just beforehand. Two further tests cover reloading while a scene
 * plays without the editor, and the reading of flight trace files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "editor/play_reload.h"
#include "editor/scene_editor.h"
#include "game/game_types.h"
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
// Sets no position or scale, so a test that rewrites this template with a scale sees that scale on
// Crate, whose scene entry names none either.
const char* const k_box =
    R"({ "name": "Box", "components": [ { "type": "Renderer", "mesh": "Cube" } ] })";

// Screen points of the 1280 × 720 view: one unit on the crate's plane (19.5 below the camera,
// 60° field of view) is 360 / (19.5 · tan 30°) = 31.98 pixels.
constexpr float k_pixels_per_unit = 31.98f;
// The middle of the view. With the camera straight above the origin, a click here lands on the
// crate, and adding to y moves up the screen, towards +z.
const Vec2 k_centre{640, 360};

// Bundles the files, the engine and an editor at work on scene 0. Members are destroyed in reverse
// order, so the editor goes before the world whose engine it was given, and the asset folder goes
// last. Keep that order when adding members.
struct Editor_world {
    Asset_folder assets;
    test_support::Test_world world;
    std::unique_ptr<Scene_editor> editor;

    // Writes the files first, since configuring the scene manager, loading the scene and starting
    // the editor work from them. The checks use EXPECT_ because gtest's ASSERT_ macros return from
    // the function and cannot be used in a constructor, so a failed setup is reported but the test
    // body still runs.
    explicit Editor_world(bool watch = true, const std::string& scene = k_editor_scene) {
        assets.write_build({"Yard"});
        assets.write_scene("Yard", scene);
        assets.write_template("box", k_box);
        // The tests find buttons and messages by their English words, such as "Save" or "would not
        // play", so the shipped language file is copied into the temporary folder.
        const std::string words = "StreamingAssets/Languages/Editor/Eng.xml";
        assets.write(words, test_support::read_file(test_support::shipped_assets() / words));
        Engine& e = world.engine();
        // k_centre and k_pixels_per_unit are worked out for this size. With another one, the
        // scripted clicks would miss their objects.
        e.subsystem<Screen>().set_size(1280, 720);
        Scene_manager& scenes = e.subsystem<Scene_manager>();
        EXPECT_TRUE(scenes.configure(game_registry(), assets.paths()).empty());
        EXPECT_TRUE(scenes.load_scene_now(0));
        // The 0 is the same scene index that was loaded just above. The write_build call lists
        // Yard alone, so it is the first scene.
        editor = std::make_unique<Scene_editor>(e, assets.paths(), 0, watch);
        std::string error;
        EXPECT_TRUE(editor->start(error)) << error;
    }
    Engine& engine() { return world.engine(); }
    // Events are matched by absolute frame number, so a script has to be built from next_frame and
    // set before those frames are run.
    void script(Input_script s) { engine().subsystem<Input>().set_script(std::move(s)); }
    // The fixed step makes times exact whatever the machine's speed: 30 frames are half a second
    // of editor time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) editor->frame(1.0f / 60.0f);
    }
    // Looks the object up afresh in the active scene, and gives null when nothing has that path.
    // Call it again after a reload rather than keeping the pointer, because a reload may rebuild
    // the objects.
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
    // The number moves on with the frames run. While a script is being built no frame runs, so
    // repeated calls within one script give the same start.
    return e.time().frame + 1;
}

// The middle of the editor's button showing `label`, from the overlay's own objects.
std::optional<Vec2> button_centre(Engine& e, const std::string& label) {
    // Searches the overlay scene the way a user would look at it: a label that is missing,
    // inactive or worded differently is passed over. An empty result therefore also means "not on
    // the page shown now", which page_to_button relies on.
    for (const auto& scene : e.scenes()) {
        if (scene->name() != "Editor_overlay") continue;
        // Labels are found by number, Label_0 to Label_39, and a gap does not end the search. An
        // overlay with more than 40 labels would need a higher limit here.
        for (int i = 0; i < 40; ++i) {
            Scene_object* text = find_by_path(*scene, "Editor_canvas/Label_" + std::to_string(i));
            if (!text || !text->active_in_hierarchy() ||
                text->get_component<Ui_text>()->text != label)
                continue;
            // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 20)
            // and (180, 60) would give (140, 40). The result is used directly as a pointer
            // position.
            auto corners = text->get_component<Rect_transform>()->world_corners();
            return Vec2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        }
    }
    return std::nullopt;
}

}  // namespace

// Plays a mouse drag and Ctrl+S in one script, then checks the selection, the file, the live
// object and the panel together. The second half undoes and redoes across the save, to show that
// the unsaved mark follows the difference from the saved text rather than the number of edits
// made.
TEST(Scene_editor, ClickPicksTheCopyADragMovesItOnTheGridAndSaveWritesOnlyThat) {
    // With watching off, the save alone clears the unsaved mark; with it on, the watcher also
    // sees the save as the editor's own.
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watching" : "not watching");
        Editor_world w(watch);
        const long long f = next_frame(w.engine());
        Input_script s;
        // Press, two moves and release take frames f to f + 3, one event a frame, and the save
        // follows with Control down at f + 4 and S at f + 5.
        s.pointer_down(f, k_centre);
        s.pointer_move(f + 1, k_centre + Vec2{2 * k_pixels_per_unit, 0});
        // 4.3 units right and 2.8 up: snapped to the unit grid, 4 and 3.
        s.pointer_move(f + 2, k_centre + Vec2{4.3f * k_pixels_per_unit, 2.8f * k_pixels_per_unit});
        s.pointer_up(f + 3, k_centre + Vec2{4.3f * k_pixels_per_unit, 2.8f * k_pixels_per_unit});
        s.key_down(f + 4, Key_code::LeftControl);
        s.key_press(f + 5, Key_code::S);
        w.script(std::move(s));
        // Runs frames f to f + 7, two more than the last event needs.
        w.frames(8);

        EXPECT_EQ(w.editor->selection(), "Crate");
        std::string expected = k_editor_scene;
        // The first match of these 11 characters is the crate's position, as Eye stands at height
        // 20. Comparing the whole text shows that the save changed those numbers and left the rest
        // of the file as it was, spacing included.
        expected.replace(expected.find("[0, 0.5, 0]"), 11, "[4, 0.5, 3]");
        EXPECT_EQ(w.assets.read("scenes/Yard.json"), expected);
        EXPECT_FALSE(w.editor->unsaved());
        ASSERT_TRUE(w.live("Crate"));
        // The object in the scene follows the edit too. Its height stays 0.5, since the drag moves
        // it along the ground plane.
        EXPECT_EQ(w.live("Crate")->transform().position(), (Vec3{4, 0.5f, 3}));
        EXPECT_NE(w.panel_text().find("Position 4, 0.5, 3"), std::string::npos) << w.panel_text();
        // The crate's own entry in the scene names no Renderer. The panel shows the component that
        // came in with the box template.
        EXPECT_NE(w.panel_text().find("Renderer > mesh  Cube"), std::string::npos) << w.panel_text();

        // Undone after the save: unsaved again, the file as saved; redone: the saved text again.
        const long long g = next_frame(w.engine());
        Input_script u;
        u.key_down(g, Key_code::LeftControl);
        u.key_press(g + 1, Key_code::Z);
        u.key_press(g + 3, Key_code::Y);
        w.script(std::move(u));
        // Stops the script halfway: these two frames run g and g + 1, which holds the undo. The
        // three frames further down run g + 2 to g + 4, with the redo at g + 3.
        w.frames(2);
        EXPECT_NE(w.editor->document().vec3("Crate", "position"), (Vec3{4, 0.5f, 3}));
        EXPECT_TRUE(w.editor->unsaved());
        EXPECT_EQ(w.assets.read("scenes/Yard.json"), expected);
        w.frames(3);
        EXPECT_EQ(w.editor->document().vec3("Crate", "position"), (Vec3{4, 0.5f, 3}));
        // Redoing brings the text back to what was saved, so the mark clears without another save.
        EXPECT_FALSE(w.editor->unsaved());
    }
}

// Makes one edit of each kind by key, then checks that undo takes them back in reverse order. The
// edits in order are: move right, move up, turn, size, copy, remove. Three undos take back the
// last three and leave the moves and the turn standing.
TEST(Scene_editor, KeysMoveTurnSizeCopyAndRemoveAndUndoWalksBack) {
    Editor_world w(false);
    const long long f = next_frame(w.engine());
    Input_script s;
    // The keys that follow act on the selection, so the crate has to be picked first. They come
    // two frames apart, up to f + 10, and 12 frames cover them.
    s.click(f, k_centre);
    s.key_press(f + 2, Key_code::RightArrow);
    s.key_press(f + 4, Key_code::G);  // grid 1 -> 2
    s.key_press(f + 6, Key_code::UpArrow);
    s.key_press(f + 8, Key_code::R);
    s.key_press(f + 10, Key_code::Equals);
    w.script(std::move(s));
    w.frames(12);
    // A reference to the editor's own document, not a copy, so the checks further down see later
    // edits through it. It holds as long as w.editor is not replaced.
    const Scene_document& d = w.editor->document();
    EXPECT_EQ(w.editor->grid_step(), 2);
    // The right arrow came while the grid was 1 and the up arrow after it became 2: x is 0 + 1 and
    // z is 0 + 2.
    EXPECT_EQ(d.vec3("Crate", "position"), (Vec3{1, 0.5f, 2}));
    EXPECT_EQ(d.vec3("Crate", "rotation"), (Vec3{0, 15, 0}));
    EXPECT_EQ(d.vec3("Crate", "scale"), (Vec3{1.25f, 1.25f, 1.25f}));
    EXPECT_TRUE(w.editor->unsaved());

    const long long g = next_frame(w.engine());
    Input_script t;
    t.key_down(g, Key_code::LeftControl);
    t.key_press(g + 1, Key_code::D);
    // Control is let go so that the next script's Delete is pressed by itself.
    t.key_up(g + 3, Key_code::LeftControl);
    w.script(std::move(t));
    w.frames(5);
    EXPECT_EQ(w.editor->selection(), "Crate_2");
    // The copy starts from the crate at x = 1 and is shifted by the current grid of 2, giving 3.
    EXPECT_EQ(d.vec3("Crate_2", "position"), (Vec3{3, 0.5f, 2}));  // one grid step aside
    ASSERT_TRUE(w.live("Crate_2"));

    const long long h = next_frame(w.engine());
    Input_script u;
    u.key_press(h, Key_code::Delete);
    u.key_down(h + 2, Key_code::LeftControl);
    // Z falls on frames h + 3, h + 5 and h + 7. The ten frames run as far as h + 9.
    for (int i = 0; i < 3; ++i) u.key_press(h + 3 + 2 * i, Key_code::Z);
    w.script(std::move(u));
    w.frames(10);
    // Removed, then undone: the copy is back, then the copy and the size go.
    EXPECT_FALSE(d.has_object("Crate_2"));
    EXPECT_FALSE(w.live("Crate_2"));
    // The crate's entry had no scale before the size edit, so undoing it takes the key out again
    // and vec3 finds nothing, rather than (1, 1, 1).
    EXPECT_EQ(d.vec3("Crate", "scale"), std::nullopt);
    EXPECT_EQ(d.vec3("Crate", "rotation"), (Vec3{0, 15, 0}));

    const long long k = next_frame(w.engine());
    Input_script r;
    // The script before this one pressed Control and did not release it, so Y follows as a redo.
    // It brings back the size, the last edit undone.
    r.key_press(k, Key_code::Y);
    w.script(std::move(r));
    w.frames(2);
    EXPECT_EQ(d.vec3("Crate", "scale"), (Vec3{1.25f, 1.25f, 1.25f}));
}

// An edit that leaves the scene unable to load has to be turned down as a whole. The text, the
// live object and the unsaved mark stay as they were, and the panel says which object, component
// and field stood in the way.
TEST(Scene_editor, AnEditThatWouldNotLoadIsRefusedWithItsError) {
    Editor_world w(false);
    const std::string before = w.editor->document().text();
    const long long f = next_frame(w.engine());
    Input_script s;
    // Target stands 8 units to the right at the crate's height, so the same scale holds: 8 × 31.98
    // is about 256 pixels from the centre.
    s.click(f, k_centre + Vec2{8 * k_pixels_per_unit, 0});
    // The booster points at the target: without it the scene would not load.
    s.key_press(f + 2, Key_code::Delete);
    w.script(std::move(s));
    w.frames(4);
    // The click itself went through. The removal is what was refused, so the selection stays on
    // Target.
    EXPECT_EQ(w.editor->selection(), "Target");
    EXPECT_EQ(w.editor->document().text(), before);
    EXPECT_TRUE(w.live("Target"));
    EXPECT_FALSE(w.editor->unsaved());
    const std::string panel = w.panel_text();
    EXPECT_NE(panel.find("That edit would not load"), std::string::npos) << panel;
    // The message names Booster, which holds the reference, and not Target, which was to be
    // removed.
    EXPECT_NE(panel.find("Yard.json: object 'Booster', component 'Wall_finish_direction', "
                         "field 'Finish_point'"),
              std::string::npos)
        << panel;
}

// Placing by key drops a template where the pointer's ray meets the ground, snapped to the grid.
// The height comes from the template and the name is made unique in the scene.
TEST(Scene_editor, PlacesPaletteTemplatesWhereThePointerMeetsTheGround) {
    Editor_world w(false);
    // Written after the editor has started and with watching off, yet the palette offers it. Its
    // object is called Crate like the one in the scene, which forces a new name.
    w.assets.write_template("crate", R"({ "name": "Crate", "position": [0, 0.5, 0],
        "components": [ { "type": "Renderer", "mesh": "Cube" } ] })");
    const long long f = next_frame(w.engine());
    Input_script s;
    // 5.2 units right, 7.9 up on the ground (20 below the camera: 31.18 pixels a unit).
    s.pointer_move(f, k_centre + Vec2{5.2f * 31.18f, 7.9f * 31.18f});
    // Key 2 takes the second entry of the palette, which is crate here, with box before it.
    s.key_press(f + 1, Key_code::Alpha2);
    w.script(std::move(s));
    w.frames(3);
    // The name is taken: the placed one is the second.
    EXPECT_EQ(w.editor->selection(), "Crate_2");
    // 5.2 snaps to 5 and 7.9 to 8, while 0.5 is the height written in the template.
    EXPECT_EQ(w.editor->document().vec3("Crate_2", "position"), (Vec3{5, 0.5f, 8}));
    ASSERT_TRUE(w.live("Crate_2"));
    // The new entry holds just the template, the name and the position. The components stay in the
    // template, so later changes to it still reach this copy.
    EXPECT_NE(w.editor->document().text().find(
                  R"({ "template": "crate", "name": "Crate_2", "position": [5, 0.5, 8] })"),
              std::string::npos);
}

// Goes through three depths of change with watching on: the scene file, a template it uses, and a
// template used by that template. Each change has to show after a single frame, and the camera the
// user has flown somewhere must not jump back to where the file puts it.
TEST(Scene_editor, WatchingReloadsChangedFilesInPlaceAndKeepsTheEditorCamera) {
    Editor_world w;
    Input_script s;
    // W is held for 30 frames, half a second, which flies the camera off its starting place.
    s.key_down(next_frame(w.engine()), Key_code::W);
    s.key_up(next_frame(w.engine()) + 30, Key_code::W);
    w.script(std::move(s));
    w.frames(32);
    const Vec3 eye = Camera::main()->transform().position();
    // Without this check, the later comparison with eye would also pass if the camera had been
    // reset to the file's position.
    ASSERT_NE(eye, (Vec3{0, 20, 0}));  // the editor camera moved away from the file's

    std::string changed = k_editor_scene;
    changed.replace(changed.find("[0, 0.5, 0]"), 11, "[2, 0.5, -3]");
    w.assets.write_scene("Yard", changed);
    w.frames(1);
    ASSERT_TRUE(w.live("Crate"));
    EXPECT_EQ(w.live("Crate")->transform().position(), (Vec3{2, 0.5f, -3}));
    // The document takes the new text as its own, so nothing counts as unsaved.
    EXPECT_EQ(w.editor->document().text(), changed);
    EXPECT_FALSE(w.editor->unsaved());
    // The reloaded file still puts Eye at (0, 20, 0). The editor keeps its own viewpoint over
    // that.
    EXPECT_EQ(Camera::main()->transform().position(), eye);

    // A template the scene uses counts too.
    w.assets.write_template("box", R"({ "name": "Box", "scale": [3, 3, 3],
        "components": [ { "type": "Renderer", "mesh": "Cube" } ] })");
    w.frames(1);
    // Crate's entry sets no scale, so the template's 3 comes through unchanged.
    EXPECT_EQ(w.live("Crate")->transform().local_scale(), (Vec3{3, 3, 3}));
    EXPECT_NE(w.panel_text().find("Reloaded templates/box.json"), std::string::npos)
        << w.panel_text();

    // And a template that a template uses: one level down, then its own change.
    w.assets.write_template("lid", R"({ "name": "Lid", "position": [0, 1, 0],
        "components": [ { "type": "Renderer", "mesh": "Cube" } ] })");
    w.assets.write_template("box", R"({ "name": "Box", "scale": [3, 3, 3],
        "components": [ { "type": "Renderer", "mesh": "Cube" } ],
        "children": [ { "template": "lid", "name": "Lid" } ] })");
    // Both writes come before this one frame, so the reload finds box.json together with the child
    // template it names.
    w.frames(1);
    ASSERT_TRUE(w.live("Crate/Lid"));
    // The scale is relative to the parent: Lid has 1 of its own although the crate around it is
    // scaled by 3.
    EXPECT_EQ(w.live("Crate/Lid")->transform().local_scale(), (Vec3{1, 1, 1}));
    w.assets.write_template("lid", R"({ "name": "Lid", "position": [0, 1, 0], "scale": [2, 2, 2],
        "components": [ { "type": "Renderer", "mesh": "Cube" } ] })");
    w.frames(1);
    ASSERT_TRUE(w.live("Crate/Lid"));
    // Neither the scene nor box.json changed this time, and the scene does not name lid itself.
    // The change is noticed through box.
    EXPECT_EQ(w.live("Crate/Lid")->transform().local_scale(), (Vec3{2, 2, 2}));
    EXPECT_NE(w.panel_text().find("Reloaded templates/lid.json"), std::string::npos)
        << w.panel_text();
}

// A file that fails to load must not disturb what is on screen: the live objects and the document
// stay as they were, while the panel and the log both name the fault. Once the file is mended, the
// next frame loads it and the message goes.
TEST(Scene_editor, ABrokenFileOnDiskKeepsTheLastGoodSceneAndNamesTheError) {
    Editor_world w;
    Scene_object* crate = w.live("Crate");
    ASSERT_TRUE(crate);
    const struct {
        const char* what;
        std::string text;
        // Text that has to turn up both in the panel and in a line of the log. Broken JSON has no
        // object to point at, so its case asks for the file name alone.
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
        // A fresh capture for each case, so a line logged for the first broken file cannot satisfy
        // the second.
        Log_capture log;
        w.assets.write_scene("Yard", c.text);
        w.frames(1);
        // Pointers are compared, not positions: a scene rebuilt from the old text would look the
        // same but give a different object.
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
    // Looked up again, as a reload that succeeds may replace the objects and leave `crate`
    // pointing at nothing valid.
    ASSERT_TRUE(w.live("Crate"));
    EXPECT_EQ(w.live("Crate")->transform().position(), (Vec3{1, 0.5f, 1}));
    EXPECT_EQ(w.panel_text().find("Finish_pont"), std::string::npos) << w.panel_text();
}

// When both sides have changed, the user's edit wins and the panel reports the change on disk. The
// two are not merged.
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
    // x = 1 comes from the arrow key. The z = 7 written to the file has not reached the scene.
    EXPECT_EQ(w.live("Crate")->transform().position(), (Vec3{1, 0.5f, 0}));
    EXPECT_NE(w.panel_text().find("changed on disk"), std::string::npos) << w.panel_text();
}

// Plays the scene with an edit that was not saved first, then returns and checks that the
// selection, the text, the unsaved mark and the undo history all came through.
TEST(Scene_editor, PlayingRunsTheEditedSceneAndComingBackKeepsTheEditingState) {
    Editor_world w(false);
    Input_script s;
    const long long f = next_frame(w.engine());
    s.click(f, k_centre);
    s.key_press(f + 2, Key_code::RightArrow);
    // F5 starts playing at f + 4, after the move at f + 2 has gone into the document, and the
    // sixth frame is f + 5.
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
    // The button is found in the overlay's scene, which is present while the game plays.
    const std::optional<Vec2> back = button_centre(w.engine(), "Back to the editor");
    ASSERT_TRUE(back);
    // This is the last frame run, not the next one. The twelve frames below run before + 1 to
    // before + 12 and so take in the touch at before + 10 and its release.
    const long long before = w.engine().time().frame;
    Input_script t;
    // The third argument is the finger, which makes this a touch rather than the mouse used in the
    // earlier scripts.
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
    // A single undo reaches the file's text, since the one move was the only edit.
    EXPECT_EQ(w.editor->document().text(), k_editor_scene);  // the history came back too
}

// Covers reloading without the editor. Play_reload is called after each engine frame: a good file
// restarts the scene, and a broken one is reported while the scene already running goes on.
TEST(Play_reload, AChangedFileRestartsTheRunningSceneAndABrokenOneLeavesItRunning) {
    // Written in place, or saved through a new file renamed onto the old one (as many editors do).
    for (bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed onto" : "written in place");
        Asset_folder assets;
        const auto save = [&](const std::string& scene, const std::string& text) {
            if (!renamed) return assets.write_scene(scene, text);
            // The text is written in full under another name and then moved over the scene file.
            // The path then stands for a different file, where the other case has new content in
            // the same one.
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
        // One quiet frame with the files unchanged, before the first change is made.
        reload.after_frame();
        Scene_object* crate = find_by_path(*e.active_scene(), "Crate");

        std::string broken = k_editor_scene;
        // The first mesh entry followed by a brace and a comma is Booster's, because Target's
        // Renderer is the last in its list. That is why the error below names Booster.
        broken.replace(broken.find("\"mesh\": \"Cube\" },"), 17, "\"mesh\": \"Pyramid\" },");
        save("Yard", broken);
        e.step_frame(1.0f / 60.0f);
        reload.after_frame();
        EXPECT_EQ(find_by_path(*e.active_scene(), "Crate"), crate);
        // An ASSERT_, because calling back() on an empty list below would be undefined.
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
        // The scene has been restarted, so the crate is looked up anew and the earlier pointer is
        // left alone.
        ASSERT_TRUE(find_by_path(*e.active_scene(), "Crate"));
        EXPECT_EQ(find_by_path(*e.active_scene(), "Crate")->transform().position(),
                  (Vec3{0, 0.5f, 9}));
    }
}

// Turns the button pages by touch until `label` shows; its centre, or nothing.
std::optional<Vec2> page_to_button(Editor_world& w, const std::string& label, int finger) {
    for (int page = 0; page < 8; ++page) {
        if (std::optional<Vec2> at = button_centre(w.engine(), label)) return at;
        const std::optional<Vec2> more = button_centre(w.engine(), "More buttons");
        if (!more) return std::nullopt;
        Input_script s;
        s.pointer_down(next_frame(w.engine()), *more, finger);
        s.pointer_up(next_frame(w.engine()) + 1, *more, finger);
        w.script(std::move(s));
        w.frames(2);
    }
    return std::nullopt;
}

// Press and release fall on two successive frames and both are run here, so the button has had its
// tap when this returns.
void tap(Editor_world& w, Vec2 at, int finger) {
    Input_script s;
    s.pointer_down(next_frame(w.engine()), at, finger);
    s.pointer_up(next_frame(w.engine()) + 1, at, finger);
    w.script(std::move(s));
    w.frames(2);
}

// Does a whole round of work with one finger: drag, copy, place from the palette and fly the
// camera. The steps depend on one another, since the copy acts on the object just dragged and the
// placing needs the camera still above the origin.
TEST(Scene_editor, WorksByTouchAlone) {
    Editor_world w(false);
    w.assets.write_template("crate", R"({ "name": "Crate", "position": [0, 0.5, 0],
        "components": [ { "type": "Renderer", "mesh": "Cube" } ] })");
    w.frames(1);
    const int finger = 3;
    // A finger drags the crate 3 units up the screen (+z), then taps Copy.
    Input_script s;
    const long long f = next_frame(w.engine());
    s.pointer_down(f, k_centre, finger);
    // 3 × 31.98 is about 96 pixels up the screen, which is 3 units along z and already on the
    // grid.
    s.pointer_move(f + 1, k_centre + Vec2{0, 3 * k_pixels_per_unit}, finger);
    s.pointer_up(f + 2, k_centre + Vec2{0, 3 * k_pixels_per_unit}, finger);
    w.script(std::move(s));
    w.frames(3);
    const std::optional<Vec2> copy = page_to_button(w, "Copy", finger);
    ASSERT_TRUE(copy);
    tap(w, *copy, finger);
    // The palette button places at the middle of the screen, where the ground is (0, 0, 0).
    const std::optional<Vec2> crate = page_to_button(w, "Crate", finger);
    ASSERT_TRUE(crate);
    tap(w, *crate, finger);
    // Forward held for 30 frames: 12 units a second for half a second.
    const std::optional<Vec2> forward = page_to_button(w, "Forward", finger);
    ASSERT_TRUE(forward);
    // Read after the pages have been turned and just before the hold, so the difference below
    // measures this one movement.
    const Vec3 eye = Camera::main()->transform().position();
    Input_script hold;
    hold.pointer_down(next_frame(w.engine()), *forward, finger);
    hold.pointer_up(next_frame(w.engine()) + 30, *forward, finger);
    w.script(std::move(hold));
    w.frames(32);
    const Scene_document& d = w.editor->document();
    EXPECT_EQ(d.vec3("Crate", "position"), (Vec3{0, 0.5f, 3}));
    // The copy stands one step of the starting grid, 1 unit, to the side of the crate that was
    // dragged to z = 3.
    EXPECT_EQ(d.vec3("Crate_2", "position"), (Vec3{1, 0.5f, 3}));
    EXPECT_EQ(d.vec3("Crate_3", "position"), (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(w.editor->selection(), "Crate_3");
    // The camera looks straight down: forward on the ground plane is +z.
    const Vec3 moved = Camera::main()->transform().position() - eye;
    // 12 × 0.5 is 6. One frame more or less would be 12 / 60 = 0.2, which the tolerance of 0.25
    // allows.
    EXPECT_NEAR(moved.z, 6, 0.25f);
    EXPECT_NEAR(moved.x, 0, 1e-3f);
}

// keep_unsaved puts edits that were not saved into a file beside the scene and leaves the scene
// file itself alone. With nothing unsaved it writes no file.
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
    // The name of the kept file is also told to the stream passed in, so the user can find it.
    EXPECT_NE(said.str().find("Yard.json.unsaved"), std::string::npos) << said.str();
}

// Yard.json on disk does not mention crate at this point, so the watched templates have to come
// from the document being edited and not from the saved file.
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
    // A template's change is taken in although there are unsaved edits. It alters no text of the
    // scene, unlike a change to the scene file itself, which is held back in that case.
    EXPECT_EQ(w.live("Crate_2")->transform().local_scale(), (Vec3{2, 2, 2}));
    EXPECT_TRUE(w.editor->unsaved());  // the placed crate is still only in the editor
}

// The crate starts off the grid, so a click taken for a drag would show at once: snapping would
// pull (0.3, 0.2) to (0, 0) and mark the scene unsaved.
TEST(Scene_editor, AClickSelectsWithoutMovingEvenOffTheGrid) {
    std::string scene = k_editor_scene;
    scene.replace(scene.find("[0, 0.5, 0]"), 11, "[0.3, 0.5, 0.2]");
    Editor_world w(false, scene);
    Input_script s;
    const long long f = next_frame(w.engine());
    s.pointer_down(f, k_centre);
    // Two pixels are about 0.06 of a unit, too little to begin a drag.
    s.pointer_move(f + 1, k_centre + Vec2{2, 1});  // a hand's tremble, not a drag
    s.pointer_up(f + 2, k_centre + Vec2{2, 1});
    w.script(std::move(s));
    w.frames(4);
    EXPECT_EQ(w.editor->selection(), "Crate");
    EXPECT_EQ(w.editor->document().text(), scene);
    EXPECT_FALSE(w.editor->unsaved());
    EXPECT_EQ(w.live("Crate")->transform().position(), (Vec3{0.3f, 0.5f, 0.2f}));
}

// --- Level rules, a kept .unsaved file, and reload after any sequence of changes -------------

namespace {

// A level seen from above: the game state, the interface, the cannon with its figure over the
// ground (which is picked at the middle of the screen) and a finish ahead.
const char* const k_level_scene = R"({ "name": "Yard",
  "objects": [
    { "name": "Eye", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
      "components": [ { "type": "Camera" } ] },
    { "name": "Game", "components": [ { "type": "Game_administrator" } ] },
    { "name": "Hud", "components": [ { "type": "Interface_administrator" } ] },
    { "name": "Cannon", "position": [0, 1, 0], "components": [ { "type": "Cannon",
      "Player_ragdoll": { "ref": "Figure", "component": "Player_control" } } ] },
    { "name": "Figure", "position": [0, 2, 2], "active": false,
      "components": [ { "type": "Player_control" } ] },
    { "name": "Ground", "position": [0, -0.5, 50], "scale": [20, 1, 120],
      "components": [ { "type": "Renderer", "mesh": "Cube" }, { "type": "Box_collider" } ] },
    { "name": "Line", "position": [0, 2, 100], "components": [
      { "type": "Box_collider", "is_trigger": true }, { "type": "Finish_trigger" } ] }
  ] }
)";

// Releases Control at the end, so that plain keys sent afterwards are not taken for shortcuts. The
// three frames cover the press, the key and the release.
void press_ctrl(Editor_world& w, Key_code key) {
    Input_script s;
    s.key_down(next_frame(w.engine()), Key_code::LeftControl);
    s.key_press(next_frame(w.engine()) + 1, key);
    s.key_up(next_frame(w.engine()) + 2, Key_code::LeftControl);
    w.script(std::move(s));
    w.frames(3);
}

// Steps editor frames (about 10 ms of wall time each) until `done` holds or 1.5 s have passed;
// true when it came to hold.
template <class Done>
bool within_a_second_and_a_half(Editor_world& w, Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
        w.frames(1);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

// A level can load and still not be playable. Such a save is held back once with the reason in the
// panel, and a second Ctrl+S writes it all the same.
TEST(Scene_editor, ASaveOfALevelThatWouldNotPlayAsksFirst) {
    Editor_world w(false, k_level_scene);
    Input_script s;
    // Cannon and Figure have no Renderer to be picked by, so the click at the centre goes through
    // to Ground.
    s.click(next_frame(w.engine()), k_centre);
    s.key_press(next_frame(w.engine()) + 2, Key_code::Delete);
    w.script(std::move(s));
    w.frames(4);
    // Nothing refers to Ground, so the scene still loads and the removal is allowed, unlike that
    // of Target in the earlier test. The trouble is noticed when saving.
    ASSERT_FALSE(w.editor->document().has_object("Ground"));
    press_ctrl(w, Key_code::S);
    EXPECT_EQ(w.assets.read("scenes/Yard.json"), k_level_scene);
    EXPECT_NE(w.panel_text().find("would not play"), std::string::npos) << w.panel_text();
    EXPECT_NE(w.panel_text().find("object 'Figure': no ground under the figure's start"),
              std::string::npos)
        << w.panel_text();
    press_ctrl(w, Key_code::S);  // asked twice: written as it is
    EXPECT_EQ(w.assets.read("scenes/Yard.json"), w.editor->document().text());
    EXPECT_FALSE(w.editor->unsaved());

    // A level that plays is saved at the first asking.
    Editor_world whole(false, k_level_scene);
    Input_script t;
    t.click(next_frame(whole.engine()), k_centre);
    t.key_press(next_frame(whole.engine()) + 2, Key_code::RightArrow);
    whole.script(std::move(t));
    whole.frames(4);
    press_ctrl(whole, Key_code::S);
    EXPECT_EQ(whole.assets.read("scenes/Yard.json"), whole.editor->document().text());
    // Without this, the check above would also pass if the arrow key had changed nothing and no
    // save had taken place.
    EXPECT_NE(whole.assets.read("scenes/Yard.json"), k_level_scene);
}

// Goes through the return of edits kept by keep_unsaved: a new editor mentions the kept file but
// starts from Yard.json, Ctrl+R takes the kept text up, and saving makes it the scene file and
// removes the kept one.
TEST(Scene_editor, UnsavedChangesLeftByAClosedEditorAreOfferedOnReopening) {
    std::string kept = k_editor_scene;
    kept.replace(kept.find("[0, 0.5, 0]"), 11, "[3, 0.5, 0]");
    Editor_world w(false);
    w.assets.write("scenes/Yard.json.unsaved", kept);
    // Reopened: the editor of a new window on the same files.
    w.editor = std::make_unique<Scene_editor>(w.engine(), w.assets.paths(), 0, false);
    std::string error;
    ASSERT_TRUE(w.editor->start(error)) << error;
    w.frames(1);
    EXPECT_NE(w.panel_text().find("Yard.json.unsaved"), std::string::npos) << w.panel_text();
    EXPECT_FALSE(w.editor->unsaved()) << "offered, not taken unasked";
    press_ctrl(w, Key_code::R);
    EXPECT_EQ(w.editor->document().text(), kept);
    // The text now differs from Yard.json, which still has the crate at x = 0, so it counts as
    // unsaved until Ctrl+S.
    EXPECT_TRUE(w.editor->unsaved());
    EXPECT_EQ(w.live("Crate")->transform().position(), (Vec3{3, 0.5f, 0}));
    press_ctrl(w, Key_code::S);
    EXPECT_EQ(w.assets.read("scenes/Yard.json"), kept);
    EXPECT_FALSE(std::filesystem::exists(w.assets.root() / "scenes/Yard.json.unsaved"));
}

// Puts the watcher through awkward orders of change and waits for the screen to match the files.
// The blocks build on one another: the crate's place and scale left by one are what the next
// starts from, so they cannot be reordered freely.
TEST(Scene_editor, ReloadConvergesOnTheFilesAsTheyAreAfterAnySequenceOfChanges) {
    Editor_world w;
    w.frames(1);
    const std::filesystem::path box = w.assets.root() / "templates/box.json";
    // False when the crate is missing as well, so the wait goes on instead of following a null
    // pointer.
    auto crate_at = [&](Vec3 p) {
        Scene_object* c = w.live("Crate");
        return c && c->transform().position() == p;
    };
    auto crate_scaled = [&](float s) {
        Scene_object* c = w.live("Crate");
        return c && c->transform().local_scale() == (Vec3{s, s, s});
    };
    // Looks for the wording of the panel's load error, so it has to change along with that
    // message.
    auto no_error = [&] { return w.panel_text().find("do not load") == std::string::npos; };
    auto box_scaled = [](float s) {
        const std::string n = format_scene_number(s);
        return R"({ "name": "Box", "scale": [)" + n + ", " + n + ", " + n +
               R"(], "components": [ { "type": "Renderer", "mesh": "Cube" } ] })";
    };
    auto scene_with_crate_at = [](const char* position) {
        std::string s = k_editor_scene;
        s.replace(s.find("[0, 0.5, 0]"), 11, position);
        return s;
    };

    {
        SCOPED_TRACE("broken, then fixed together with a template's change a few ms later");
        w.assets.write_scene("Yard", "{ \"name\": \"Yard\", \"objects\": [ ");
        w.frames(1);
        w.assets.write_scene("Yard", scene_with_crate_at("[2, 0.5, 0]"));
        // A small gap between the two writes, with no frame run in it. The condition below asks
        // for both new values and for the error to be gone, so taking in one file and missing the
        // other would fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        w.assets.write_template("box", box_scaled(2));
        EXPECT_TRUE(within_a_second_and_a_half(w, [&] {
            return crate_at({2, 0.5f, 0}) && crate_scaled(2) && no_error();
        })) << w.panel_text();
    }
    {
        SCOPED_TRACE("a template swapped in by a rename");
        w.assets.write("templates/box.json.new", box_scaled(3));
        std::filesystem::rename(w.assets.root() / "templates/box.json.new", box);
        EXPECT_TRUE(within_a_second_and_a_half(w, [&] { return crate_scaled(3); }))
            << w.panel_text();
    }
    {
        SCOPED_TRACE("a template deleted, then restored");
        std::filesystem::remove(box);
        // Waits for the missing file to be reported before it is restored. Otherwise the editor
        // might not notice that it had been gone.
        EXPECT_TRUE(within_a_second_and_a_half(w, [&] {
            return w.panel_text().find("does not exist") != std::string::npos;
        })) << w.panel_text();
        EXPECT_TRUE(crate_scaled(3)) << "the last good scene stays";
        w.assets.write_template("box", box_scaled(1.5f));
        EXPECT_TRUE(within_a_second_and_a_half(w, [&] { return crate_scaled(1.5f) && no_error(); }))
            << w.panel_text();
    }
    {
        SCOPED_TRACE("the scene file deleted, then restored as it was");
        const std::string before = w.assets.read("scenes/Yard.json");
        std::filesystem::remove(w.assets.root() / "scenes/Yard.json");
        EXPECT_TRUE(within_a_second_and_a_half(w, [&] { return !no_error(); })) << w.panel_text();
        // The text is the same as the one last loaded, so a comparison of contents alone would
        // find nothing new. The error still has to clear.
        w.assets.write_scene("Yard", before);
        EXPECT_TRUE(within_a_second_and_a_half(w, no_error)) << w.panel_text();
        EXPECT_TRUE(crate_at({2, 0.5f, 0}));
    }
    {
        SCOPED_TRACE("a burst of writes: the last one is what shows");
        for (int i = 0; i < 20; ++i) {
            w.assets.write_scene("Yard",
                                 scene_with_crate_at(i % 2 ? "[5, 0.5, 0]" : "[4, 0.5, 0]"));
            // Frames run at i = 0, 3, 6 and so on up to 18, between the writes, so the editor may
            // load some of the passing states on its way.
            if (i % 3 == 0) w.frames(1);
        }
        // No earlier write puts the crate at x = 6, so reaching it means that the last one was
        // read.
        w.assets.write_scene("Yard", scene_with_crate_at("[6, 0.5, 0]"));
        EXPECT_TRUE(within_a_second_and_a_half(w, [&] {
            return crate_at({6, 0.5f, 0});
        })) << w.panel_text();
    }
}

namespace {

// Keys come two frames apart, which keeps repeated presses of the same key separate. Three keys
// fall on f, f + 2 and f + 4, and 2 × 3 + 1 = 7 frames are run.
void press(Editor_world& w, std::initializer_list<Key_code> keys) {
    Input_script s;
    long long f = next_frame(w.engine());
    for (Key_code k : keys) {
        s.key_press(f, k);
        f += 2;
    }
    w.script(std::move(s));
    w.frames(static_cast<int>(2 * keys.size()) + 1);
}

// The size of the panel's backing in pixels (its lines and messages sit on it).
Vec2 panel_size(Engine& e) {
    // A hidden panel and one that cannot be found both give a zero size.
    for (const auto& scene : e.scenes())
        if (scene->name() == "Editor_overlay")
            if (Scene_object* p = find_by_path(*scene, "Editor_canvas/Panel"))
                return p->active_in_hierarchy() ? p->get_component<Rect_transform>()->size_delta()
                                                : Vec2{};
    return {};
}

}  // namespace

// Walks the outliner by key to an object that cannot be clicked, then edits its component fields
// in the inspector and follows each edit into the document, the live camera and the saved file. O
// switches between the two uses of the keys.
TEST(Scene_editor, TheOutlinerSelectsAnyObjectAndTheInspectorEditsItsFieldsWithUndo) {
    Editor_world w(false);
    w.frames(1);
    // The camera has no renderer: it is picked from the outliner.
    press(w, {Key_code::O, Key_code::DownArrow});
    ASSERT_EQ(w.editor->selection(), "Eye");
    EXPECT_NE(w.panel_text().find(">   Eye"), std::string::npos) << w.panel_text();
    // From Eye three steps down pass Crate and Target to Booster, and one step up returns to
    // Target.
    press(w, {Key_code::DownArrow, Key_code::DownArrow, Key_code::DownArrow, Key_code::UpArrow});
    EXPECT_EQ(w.editor->selection(), "Target");
    press(w, {Key_code::UpArrow, Key_code::UpArrow, Key_code::O});
    ASSERT_EQ(w.editor->selection(), "Eye");
    // The file gives this Camera nothing but its type, so the inspector is showing a default value
    // here.
    EXPECT_NE(w.panel_text().find("Camera > projection  perspective"), std::string::npos)
        << w.panel_text();

    // An enumeration steps to its next name, a number by a tenth of its size (60 -> 59), and a
    // typed number replaces it; each is one edit of the file.
    press(w, {Key_code::Period});
    // The field comes back as it is written in JSON, so a name keeps its quotes while the number
    // below has none.
    EXPECT_EQ(w.editor->document().component_field("Eye", "Camera", "projection"),
              "\"orthographic\"");
    press(w, {Key_code::RightBracket, Key_code::Comma});
    EXPECT_EQ(w.editor->document().component_field("Eye", "Camera", "field_of_view"), "59");
    // Return opens the typing. Until the second Return the digits and the period go into the
    // number: 4 does not place from the palette and the period does not step the field as it did
    // above.
    press(w, {Key_code::Return, Key_code::Alpha4, Key_code::Alpha5, Key_code::Period,
              Key_code::Alpha5, Key_code::Return});
    EXPECT_EQ(w.editor->document().component_field("Eye", "Camera", "field_of_view"), "45.5");
    EXPECT_FLOAT_EQ(Camera::main()->field_of_view, 45.5f);
    press_ctrl(w, Key_code::Z);
    // One undo goes from 45.5 to 59, so the typed number was a single edit and not one for each
    // key.
    EXPECT_EQ(w.editor->document().component_field("Eye", "Camera", "field_of_view"), "59");
    press_ctrl(w, Key_code::S);
    std::string expected = k_editor_scene;
    // projection was edited first, yet field_of_view stands before it: each new key goes in
    // directly after "type" and pushes the earlier one along.
    expected.replace(expected.find("{ \"type\": \"Camera\" }"), 20,
                     "{ \"type\": \"Camera\", \"field_of_view\": 59, "
                     "\"projection\": \"orthographic\" }");
    // A key not written yet goes right after "type"; nothing else changes.
    EXPECT_EQ(w.assets.read("scenes/Yard.json"), expected);

    // A component of a template copy is the template's: refused with a word.
    press(w, {Key_code::O, Key_code::DownArrow, Key_code::O, Key_code::Period});
    ASSERT_EQ(w.editor->selection(), "Crate");
    EXPECT_NE(w.panel_text().find("comes from the template"), std::string::npos)
        << w.panel_text();
}

// Checks the panel at its fullest, with a long outliner scrolled to an object far down, and then
// hidden. While it is hidden, a single button has to remain, or a user without a keyboard could
// not get it back.
TEST(Scene_editor, ThePanelHidesWithOneKeyAndStaysWithinAQuarterOfTheWindow) {
    // Forty objects: the outliner scrolls within the panel rather than growing it.
    std::string many = R"({ "name": "Yard", "objects": [
      { "name": "Eye", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
        "components": [ { "type": "Camera" } ] })";
    for (int i = 0; i < 40; ++i)
        many += ", { \"name\": \"Coin_" + std::to_string(i) + "\", \"position\": [0, 0, " +
                std::to_string(i) + "] }";
    many += " ] }";
    Editor_world w(false, many);
    w.frames(1);
    press(w, {Key_code::O, Key_code::UpArrow});
    // The first key lands on Eye at place 0, and Coin_n has place n + 1. Thirty steps down
    // therefore end at place 30, which is Coin_29.
    for (int i = 0; i < 30; ++i) press(w, {Key_code::DownArrow});
    EXPECT_EQ(w.editor->selection(), "Coin_29");
    EXPECT_NE(w.panel_text().find(">   Coin_29"), std::string::npos) << w.panel_text();
    const Vec2 shown = panel_size(w.engine());
    // Makes sure that the panel is showing at a real height, since a zero size would pass the
    // upper limits below.
    EXPECT_GT(shown.y, 300);
    // A quarter of 1280 x 720 is 640 x 360.
    EXPECT_LE(shown.x, 640);
    EXPECT_LE(shown.y, 360);
    EXPECT_LE(shown.x * shown.y, 1280 * 720 / 4);

    press(w, {Key_code::Tab});
    EXPECT_EQ(panel_size(w.engine()), (Vec2{}));
    EXPECT_TRUE(w.editor->panel().empty());
    // One button stays, to bring the panel back by touch.
    const std::optional<Vec2> back = button_centre(w.engine(), "Panel");
    ASSERT_TRUE(back);
    // The label is inactive while the panel is hidden, and button_centre passes over inactive
    // labels.
    EXPECT_FALSE(button_centre(w.engine(), "Save"));
    tap(w, *back, 2);
    EXPECT_FALSE(w.editor->panel().empty());
    EXPECT_TRUE(button_centre(w.engine(), "Save"));
}

// Reads a trace from text and then through the editor. The columns give a position and an optional
// event for each point, and a file that cannot be read has to yield an error instead of a partial
// path.
TEST(Flight_path, ATraceFileIsReadForDrawingAndABrokenOneNamesItsLine) {
    Asset_folder files;
    files.write("run.csv",
                "frame,seconds,x,y,z,speed,event,object\n"
                "111,1.850,0.00,2.40,2.20,0.00,launch,Figure\n"
                "112,1.867,0.01,3.10,3.00,42.10,,\n"
                "141,2.350,0.53,10.45,22.19,42.29,pay,Coin_1\n");
    std::string error;
    std::optional<std::vector<Flight_point>> path =
        read_flight_path(files.root() / "run.csv", error);
    ASSERT_TRUE(path) << error;
    // Stops the test before the indexes below could run past the end.
    ASSERT_EQ(path->size(), 3u);
    EXPECT_EQ((*path)[2].position, (Vec3{0.53f, 10.45f, 22.19f}));
    EXPECT_EQ((*path)[2].event, "pay");
    // The row ends in two commas, so both its event and its object are empty. That is a valid
    // point and not a fault.
    EXPECT_EQ((*path)[1].event, "");

    // Lines are counted from 1 with the header included: the header is 1, the good row 2, and the
    // row with the letter x for a number is 3.
    files.write("broken.csv", "frame,seconds,x,y,z,speed,event,object\n1,0,0,0,0,0,,\n2,0,x,0\n");
    EXPECT_FALSE(read_flight_path(files.root() / "broken.csv", error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    // A file without the expected columns is refused as a whole, with a message about its kind and
    // not about a line.
    files.write("other.csv", "a,b\n");
    EXPECT_FALSE(read_flight_path(files.root() / "other.csv", error));
    EXPECT_NE(error.find("not a flight trace"), std::string::npos) << error;

    Editor_world w(false);
    EXPECT_TRUE(w.editor->show_trace(files.root() / "run.csv", error)) << error;
    EXPECT_FALSE(w.editor->show_trace(files.root() / "missing.csv", error));
}
