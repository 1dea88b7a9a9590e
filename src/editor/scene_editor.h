#pragma once
// The window's editor view of one scene of the build: the scene is shown as it loads, without
// starting it, and changed through its file's text (Scene_document), so that what is saved is
// the author's file with only the edits in it. Every edit is checked by building the scene from
// the edited text; an edit that would not load is refused with its error, and the scene shown
// is always one that loads.
//
//   left click          select the object under the pointer (renderers' bounds)
//   left drag           move it on its ground plane, snapped to the grid step
//   arrow keys          move by one grid step along x and z; PageUp/PageDown along y
//   R, Shift+R          turn by 15 degrees about y;  + and -  grow and shrink by a quarter
//   G                   next grid step (0.25, 0.5, 1, 2, 5)
//   1 .. 9              place a palette template where the pointer meets the ground
//   Ctrl+D, Delete      copy, remove;  Ctrl+Z, Ctrl+Y (or Ctrl+Shift+Z)  undo, redo
//   Ctrl+S              save to the scene file (a level that would not play: asked first, and
//                       saved at the second Ctrl+S)
//   Ctrl+R              restore the <file>.unsaved that a closed editor left, when offered
//   F5                  play the edited scene; F5 again comes back to the same editing state
//   W A S D, Q E        move the editor camera; the right mouse button held turns it
//   U                   show or hide the level's canvases (hidden at first: they stand still)
//   Tab                 hide or show the panel (one button stays to bring it back by touch)
//   [ and ]             the inspector's cursor to the previous / next field of the selection
//   , and .             that field down / up: a number by a tenth of its size, a bool switched,
//                       an enumeration to its previous / next name; Return types a number
//   O                   the outliner (every object, renderer or not) in place of the inspector:
//                       Up/Down select, Left/Right fold and unfold children
// The buttons along the bottom do the same by touch (a palette button places at the middle of
// the screen; the camera buttons move it while held), and a finger picks and drags as the mouse.
//
// With watching on, a change on disk of the scene file or of a template it uses rebuilds the
// scene in place (the editor camera stays); files that do not load leave the last good scene up
// and their errors on screen and in the log.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_overlay.h"
#include "editor/editor_texts.h"
#include "editor/flight_path.h"
#include "editor/field_panel.h"
#include "editor/live_reload.h"
#include "platform/assets/asset_paths.h"
#include "platform/math/ray.h"
#include "platform/scene/scene_document.h"

namespace platform {

class Engine;
class Input;
class Scene_object;
class Debug_draw;

struct Palette_entry {
    const char* label;  // its text's name in the language file's Palette section
    const char* template_name;
    float lift;  // height above the ground when the template's root has no position of its own
};
// What keys 1 to 9 place.
const std::vector<Palette_entry>& editor_palette();

class Scene_editor {
  public:
    // The engine's scene manager must be configured and `build_index` loaded.
    Scene_editor(Engine& engine, const Asset_paths& assets, int build_index, bool watch);
    ~Scene_editor();

    // Reads the scene file; false with `error` set when it cannot be read.
    bool start(std::string& error);
    // Draws the flight trace in `file` (--trace) over the course; false with `error` set when
    // it cannot be read.
    bool show_trace(const std::filesystem::path& file, std::string& error);
    // One window frame of `seconds`: editing (input, edits, drawing) or playing.
    void frame(float seconds);

    // When the window closes with unsaved changes: they are written beside the scene file
    // (<file>.unsaved) and `err` says where, so that closing loses nothing.
    void keep_unsaved(std::ostream& err) const;

    bool playing() const { return playing_; }
    const Scene_document& document() const { return *document_; }
    const std::string& selection() const { return selection_; }
    float grid_step() const;
    bool unsaved() const { return document_->text() != saved_text_; }
    const std::vector<Overlay_line>& panel() const { return overlay_.lines(); }

  private:
    void edit_frame(float seconds);
    void play_frame(float seconds);
    enum class Action {
        play,
        save,
        undo,
        redo,
        copy,
        remove,
        turn,
        grow,
        shrink,
        grid,
        ui,
        forward,
        backward,
        left,
        right,
        rise,
        sink,
        panel,       // hide or show the panel (Tab)
        outliner,    // the object tree in place of the inspector (O)
        field_prev,  // the inspector's cursor up and down ([ and ])
        field_next,
        field_less,  // the field under the cursor down and up (, and .)
        field_more,
        place
    };
    void handle_keys(Input& in);
    void act(Action action, bool reverse = false, size_t palette_index = 0,
             std::optional<Vec2> pointer = std::nullopt);
    // Every button in order (actions, then the palette, then Restore when offered) and the
    // page of them shown now.
    std::vector<std::string> button_labels() const;
    std::vector<std::string> shown_buttons() const;
    void handle_pointer(Input& in);
    void move_camera(Input& in, float seconds);
    void poll_files();

    // The edited text becomes the scene; false (and the document goes back) when it would not
    // load.
    bool commit(const std::string& done_message);
    // `failure` names the text said when it does not load.
    bool rebuild(const std::string& text, const char* failure = "Reload_failed");
    void show_level_ui();
    void take_camera();
    void apply_camera();
    void save();
    // The level rules' problems with the edited scene as built (empty for a scene that is no
    // level, or when the game gave no rules).
    std::vector<std::string> level_problems() const;
    std::filesystem::path unsaved_file() const;
    // At the start: a <file>.unsaved that a closed editor left is offered (Ctrl+R or the Restore
    // button loads it as unsaved edits).
    void offer_unsaved();
    void restore_unsaved();
    // Writes an inspector's change of the selection into the document and rebuilds.
    void apply(const std::optional<Field_edit>& edit);
    // The inspector's and outliner's keys; true when the key was theirs.
    bool handle_panel_keys(Input& in);
    void start_play();
    void stop_play();
    void place(size_t palette_index, Vec2 pointer);

    std::optional<Ray> pointer_ray(Vec2 pointer) const;
    std::string pick(Vec2 pointer) const;
    Scene_object* live(const std::string& path) const;
    void nudge(Vec3 step);
    void draw_gizmos(Debug_draw& draw) const;
    void refresh_panel();
    void set_message(std::string text, bool error = false);

    Engine& engine_;
    Asset_paths assets_;
    int build_index_;
    std::string scene_name_;
    Editor_texts texts_;
    Editor_overlay overlay_;
    std::unique_ptr<Live_reload> live_reload_;
    std::optional<Scene_document> document_;
    std::unique_ptr<Edit_history> history_;
    std::string saved_text_;
    std::string selection_;
    size_t grid_index_ = 2;
    bool playing_ = false;
    bool mixer_open_ = false;

    bool dragging_ = false;
    float drag_plane_y_ = 0;
    Vec3 drag_offset_;
    std::optional<Vec3> drag_to_;  // the snapped local position the drag would write
    bool looking_ = false;
    int drag_pointer_ = 0;
    Vec2 drag_from_;
    bool drag_moved_ = false;
    std::optional<Action> held_;  // a camera button held down
    int held_pointer_ = 0;
    bool show_ui_ = false;

    Vec3 camera_position_;
    float camera_pitch_ = 15, camera_yaw_ = 0;
    bool camera_taken_ = false;

    std::string message_;
    bool message_is_error_ = false;
    std::vector<std::string> errors_;             // of the last reload that failed
    std::string unplayable_asked_;                // the text whose save was held back as unplayable
    std::optional<std::string> waiting_unsaved_;  // a <file>.unsaved on offer
    bool restored_unsaved_ = false;
    std::vector<Flight_point> trace_;
    Inspector inspector_;
    Outliner outliner_;
    bool panel_shown_ = true;
    bool outliner_shown_ = false;
    size_t button_page_ = 0;
};

}  // namespace platform
