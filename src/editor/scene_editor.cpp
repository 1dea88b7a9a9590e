/*
 * Edits a scene by changing its document text and loading the scene again from that text. Pointer,
 * keys and buttons lead to changes in the document, which commit tries out through rebuild and
 * records in the history only if the scene loads. The selection is a path rather than a pointer,
 * so it can be looked up again after each reload. Each frame is either an editing frame or a game
 * frame, and leaving play rebuilds the scene from the document. The editor holds its own camera
 * position and puts it on the scene's camera after every rebuild.
 */
#include "editor/scene_editor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "platform/assets/json_file.h"
#include "platform/assets/streaming_assets.h"
#include "platform/audio/mixer.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/localization/locales.h"
#include "platform/render/camera.h"
#include "platform/render/debug_draw.h"
#include "platform/render/debug_overlay.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// The grid action cycles through these; positions snap to multiples of the chosen step.
constexpr float k_grid_steps[] = {0.25f, 0.5f, 1, 2, 5};
constexpr float k_turn_degrees = 15;
// Shrinking divides by the same factor, so 1 grows to 1.25 and shrinks back to 1.
constexpr float k_size_factor = 1.25f;
constexpr float k_camera_speed = 12;       // units per second, W A S D Q E
constexpr float k_look_per_pixel = 0.25f;  // degrees per pixel of a right-button drag
constexpr float k_drag_start = 4;          // pixels a pointer moves before a press is a drag

// The nearest multiple of the step: 1.3 with a step of 0.5 is 2.6 steps, rounds to 3 and gives
// 1.5.
float snap(float v, float step) {
    return std::round(v / step) * step;
}
// Three decimals at most: sizes and turns stay short in the file.
float tidy(float v) {
    return std::round(v * 1000) / 1000;
}

std::string vec_text(Vec3 v) {
    return format_scene_number(v.x) + ", " + format_scene_number(v.y) + ", " +
           format_scene_number(v.z);
}

// The distance along `ray` at which it enters the box, or nothing when it misses it or starts
// inside it (the floor under the camera and walls around the course are not picked from within).
std::optional<float> enter_box(const Ray& ray, const Bounds& box) {
    // Narrows the stretch of the ray that lies between the box's faces, one axis at a time.
    // Starting at 0 leaves out what is behind the origin: a box there has a negative exit distance
    // and ends in the empty stretch tested below.
    float t_min = 0, t_max = std::numeric_limits<float>::max();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const Vec3 lo = box.min(), hi = box.max();
    const float a[3] = {lo.x, lo.y, lo.z}, b[3] = {hi.x, hi.y, hi.z};
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (o[i] < a[i] || o[i] > b[i]) inside = false;
        // A ray parallel to these two faces never crosses them, and dividing by its direction
        // would blow up. It misses if it runs outside them; otherwise this axis sets no limit.
        if (std::abs(d[i]) < 1e-8f) {
            if (o[i] < a[i] || o[i] > b[i]) return std::nullopt;
            continue;
        }
        // From z = -10 looking along +z, a box from -1 to 1 is entered at 9 and left at 11.
        // Looking the other way the far face comes out first, hence the swap.
        float t1 = (a[i] - o[i]) / d[i], t2 = (b[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        t_min = std::max(t_min, t1);
        t_max = std::min(t_max, t2);
        if (t_min > t_max) return std::nullopt;
    }
    if (inside) return std::nullopt;
    return t_min;
}

// Where `ray` meets the level plane at height `y`, or nothing when it runs away from it.
std::optional<Vec3> on_plane(const Ray& ray, float y) {
    // A nearly level ray would meet the plane extremely far away, or divide by zero.
    if (std::abs(ray.direction.y) < 1e-5f) return std::nullopt;
    const float t = (y - ray.origin.y) / ray.direction.y;
    if (t <= 0) return std::nullopt;
    return ray.point_at(t);
}

bool ctrl(const Input& in) {
    return in.get_key(Key_code::LeftControl) || in.get_key(Key_code::RightControl);
}
bool shift(const Input& in) {
    return in.get_key(Key_code::LeftShift) || in.get_key(Key_code::RightShift);
}

}  // namespace

// The order matters: it gives the palette buttons their indices and the number keys their entries,
// 1 for the first. The label is a key into the "Palette" texts, and the lift is the height used
// when the template has no position of its own.
const std::vector<Palette_entry>& editor_palette() {
    static const std::vector<Palette_entry> entries = {
        {"Coin", "coin", 9},
        {"Crate", "crate", 0},
        {"Trampoline", "trampoline", 0},
        {"Wall", "wall", 0},
        {"Boost_wall", "boost_wall", 0},
        {"Pit", "pit", 0},
        {"Bystander", "bystander_spot", 0},
        {"Enemy", "enemy", 0},
        {"Finish", "finish", 0},
    };
    return entries;
}

Scene_editor::Scene_editor(Engine& engine, const Asset_paths& assets, int build_index, bool watch)
    : engine_(engine),
      assets_(assets),
      build_index_(build_index),
      texts_(assets, system_language_code()),
      overlay_(engine) {
    if (const std::string* name = engine.subsystem<Scene_manager>().build_list().name(build_index))
        scene_name_ = *name;
    // Stays null without watching, so every use of it is behind a check.
    if (watch) live_reload_ = std::make_unique<Live_reload>(assets);
    // The callback holds this editor's address, so the destructor takes it back before the members
    // it draws from are gone.
    overlay_.set_gizmos([this](Debug_draw& d) { draw_gizmos(d); });
}

Scene_editor::~Scene_editor() {
    overlay_.set_gizmos({});
}

float Scene_editor::grid_step() const {
    return k_grid_steps[grid_index_];
}

// Opens the scene's text as document, history and saved text, all equal at first. It must succeed
// before frame is called, since editing uses the document and history without checking them. On
// failure the reason is in error.
bool Scene_editor::start(std::string& error) {
    const std::filesystem::path file = assets_.scene_file(scene_name_);
    std::optional<std::string> text = read_text_file(file, &error);
    if (!text) return false;
    // An object written without a name is called after its template's root.
    auto template_name = [assets = assets_](const std::string& name) {
        std::string ignored;
        if (!is_valid_asset_name(name)) return name;
        std::optional<Json> j = read_json_file(assets.template_file(name), ignored);
        if (j && j->is_object() && j->contains("name") && (*j)["name"].is_string())
            return (*j)["name"].get<std::string>();
        return name;
    };
    std::string why;
    document_ = Scene_document::from_text(*text, why, template_name);
    if (!document_) {
        error = file.string() + ": " + why;
        return false;
    }
    history_ = std::make_unique<Edit_history>(*text);
    saved_text_ = *text;
    take_camera();
    // A watcher that does not work is only reported; editing goes on without it.
    if (live_reload_) {
        if (live_reload_->available())
            live_reload_->watch_scene(scene_name_);
        else
            set_message(texts_("Watch_unavailable", live_reload_->error()), true);
    }
    refresh_panel();
    return true;
}

// A long pause would throw the editor's camera far ahead, so editing limits the frame time itself;
// the engine's step gets the real one.
void Scene_editor::frame(float seconds) {
    if (playing_)
        play_frame(seconds);
    else
        edit_frame(std::min(seconds, engine_.time().max_frame_time));
}

// --- Editing --------------------------------------------------------------------------------

void Scene_editor::edit_frame(float seconds) {
    Input& in = engine_.subsystem<Input>();
    // Editor frames count, so that scripted input reaches the editor frame by frame.
    ++engine_.time().frame;
    in.begin_frame();
    poll_files();
    handle_keys(in);
    // A key may just have started play. The rest would put the editor's camera and hidden canvases
    // on the scene that is about to be played.
    if (playing_) return;
    handle_pointer(in);
    move_camera(in, seconds);
    apply_camera();
    show_level_ui();
    refresh_panel();
    for (Canvas* c : engine_.subsystem<Ui_system>().root_canvases()) c->refresh();
    engine_.subsystem<Debug_overlay>().render();
    engine_.subsystem<Gl_renderer>().draw();
}

// Finds the object by path at the time of use. Each rebuild loads the scene again, so a pointer
// from here must not be kept past a commit. Null when nothing is selected or the path no longer
// exists.
Scene_object* Scene_editor::live(const std::string& path) const {
    if (path.empty()) return nullptr;
    for (const auto& scene : engine_.scenes())
        if (scene->build_index() == build_index_)
            if (Scene_object* o = find_by_path(*scene, path)) return o;
    return nullptr;
}

std::optional<Ray> Scene_editor::pointer_ray(Vec2 pointer) const {
    const Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    return camera->screen_point_to_ray(pointer);
}

// Takes the renderer whose bounding box the ray enters first; the boxes are tested, not the
// meshes. An empty result means nothing was hit, and the caller then clears the selection.
std::string Scene_editor::pick(Vec2 pointer) const {
    std::optional<Ray> ray = pointer_ray(pointer);
    if (!ray) return {};
    float best = std::numeric_limits<float>::max();
    Scene_object* hit = nullptr;
    for (const auto& scene : engine_.scenes()) {
        if (scene->build_index() != build_index_) continue;
        for (const auto& object : scene->objects()) {
            if (!object->alive() || !object->active_in_hierarchy()) continue;
            for (Renderer* r : object->get_components<Renderer>()) {
                if (!r->visible()) continue;
                std::optional<float> t = enter_box(*ray, r->world_bounds());
                if (t && *t < best) {
                    best = *t;
                    hit = object.get();
                }
            }
        }
    }
    // A part of a template copy is picked as the copy: the file names only that.
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        const std::string path = object_path(t->object());
        if (document_->has_object(path)) return path;
    }
    return {};
}

// The names must stand in the order of the Action values, because a button's index is cast
// straight to an Action. The 17 names are followed by the palette, so Action::place has to be 17
// for the first palette button to match.
std::vector<std::string> Scene_editor::button_labels() const {
    static const char* const names[] = {"Play",     "Save", "Undo",   "Redo", "Copy", "Remove",
                                        "Turn",     "Grow", "Shrink", "Grid", "Ui",   "Forward",
                                        "Backward", "Left", "Right",  "Rise", "Sink"};
    std::vector<std::string> out;
    for (const char* n : names) out.push_back(texts_.get("Buttons", n));
    for (const Palette_entry& p : editor_palette()) out.push_back(texts_.get("Palette", p.label));
    return out;
}

// Handles this frame's pointer steps in order. A press does one of three things: triggers a
// button, holds a movement button, or selects and perhaps starts a drag. The pointer that began a
// hold or a drag is remembered, and the steps of other pointers are passed over until it is
// lifted.
void Scene_editor::handle_pointer(Input& in) {
    const auto pointer_count = static_cast<int>(Action::place);
    for (const Pointer_step& step : in.pointer_steps()) {
        const bool mouse = step.pointer_id == k_mouse_pointer_id;
        // The right button is not a step here; it turns the camera and is read after the loop.
        if (mouse && step.button != Pointer_button::left) continue;
        if (step.phase == Pointer_step::Phase::down) {
            if (dragging_ || held_) continue;  // one finger edits at a time
            // Buttons are tested before the scene, so a press on one does not also select what
            // lies behind it.
            if (int b = overlay_.button_at(step.position); b >= 0) {
                if (b >= pointer_count) {
                    // Palette entries come after the fixed buttons: with 17 of those, button 19
                    // places entry 2, the trampoline.
                    act(Action::place, false, static_cast<size_t>(b - pointer_count));
                    continue;
                }
                const auto a = static_cast<Action>(b);
                // Movement buttons act for as long as they are held, through move_camera, while
                // the others act once on the press. The range test needs these actions to stay
                // next to each other in the enumeration.
                if (a >= Action::forward && a <= Action::sink) {
                    held_ = a;
                    held_pointer_ = step.pointer_id;
                } else {
                    act(a);
                }
                continue;
            }
            // A press on empty space clears the selection, as pick then returns an empty path.
            selection_ = pick(step.position);
            drag_to_.reset();
            if (Scene_object* o = live(selection_)) {
                // The drag runs on a level plane at the object's own height, so moving the pointer
                // shifts it sideways and not up or down.
                drag_plane_y_ = o->transform().position().y;
                if (std::optional<Ray> ray = pointer_ray(step.position))
                    if (std::optional<Vec3> p = on_plane(*ray, drag_plane_y_)) {
                        // Keeps the distance between the grabbed point and the object's origin, so
                        // the object does not jump to the pointer.
                        drag_offset_ = *p - o->transform().position();
                        dragging_ = true;
                        drag_pointer_ = step.pointer_id;
                        drag_from_ = step.position;
                        drag_moved_ = false;
                    }
            }
            continue;
        }
        if (held_ && step.pointer_id == held_pointer_) {
            if (step.phase == Pointer_step::Phase::up) held_.reset();
            continue;
        }
        if (!dragging_ || step.pointer_id != drag_pointer_) continue;
        // A click is no drag: the object moves once the pointer has left where it went down.
        const Vec2 gone = step.position - drag_from_;
        // Compares squares to save a root: 3 pixels across and 3 down give 18, which is over 16
        // and counts as a drag. Once true it stays true, so the object can be brought back close
        // to where it started.
        drag_moved_ =
            drag_moved_ || gone.x * gone.x + gone.y * gone.y > k_drag_start * k_drag_start;
        Scene_object* o = drag_moved_ ? live(selection_) : nullptr;
        std::optional<Ray> ray = pointer_ray(step.position);
        std::optional<Vec3> p = ray ? on_plane(*ray, drag_plane_y_) : std::nullopt;
        if (o && p) {
            const Vec3 world = *p - drag_offset_;
            // The file stores positions relative to the parent, so the world point is converted
            // before it is snapped.
            const Transform* parent = o->transform().parent();
            Vec3 local = parent ? parent->inverse_transform_point(world) : world;
            // Taken from the document, since the live object has already been moved by earlier
            // steps of this drag.
            const Vec3 before =
                document_->vec3(selection_, "position").value_or(o->transform().local_position());
            const float g = grid_step();
            // Snaps along the ground only and keeps the height from before: with a step of 0.5, x
            // = 3.3 becomes 3.5.
            local = {snap(local.x, g), before.y, snap(local.z, g)};
            // The object follows at once; the file changes when the pointer comes up.
            o->transform().set_local_position(local);
            // Small moves within the same grid cell set no target, so they leave the file alone.
            // Once a target exists it follows even back to the start; otherwise the last position
            // away from it would be written.
            if (local != before || drag_to_) drag_to_ = local;
        }
        if (step.phase == Pointer_step::Phase::up) {
            dragging_ = false;
            // The document is written once, at the end, so a whole drag is a single undo step and
            // a single reload.
            if (drag_to_) {
                document_->set_vec3(selection_, "position", *drag_to_);
                drag_to_.reset();
                commit({});
            }
        }
    }
    looking_ = in.get_mouse_button(1);
    if (looking_) {
        const Vec2 d = in.mouse_delta();
        camera_yaw_ += d.x * k_look_per_pixel;
        // Stops short of straight up and straight down, so the view cannot tip over backwards.
        camera_pitch_ = std::clamp(camera_pitch_ - d.y * k_look_per_pixel, -89.0f, 89.0f);
    }
}

// Moves the selection by whole grid steps and commits at once. Only the axes that move are
// snapped: at a step of 0.5, x = 1.3 goes right to 1.5 + 0.5 = 2, while an odd height stays as it
// is.
void Scene_editor::nudge(Vec3 step) {
    if (!document_->has_object(selection_)) return;
    Scene_object* o = live(selection_);
    if (!o) return;
    const float g = grid_step();
    Vec3 p = document_->vec3(selection_, "position").value_or(o->transform().local_position());
    if (step.x != 0) p.x = snap(p.x, g) + step.x * g;
    if (step.y != 0) p.y = snap(p.y, g) + step.y * g;
    if (step.z != 0) p.z = snap(p.z, g) + step.z * g;
    document_->set_vec3(selection_, "position", p);
    commit({});
}

void Scene_editor::handle_keys(Input& in) {
    const bool control = ctrl(in);
    if (in.get_key_down(Key_code::F5)) {
        act(Action::play);
        // Play has begun, so keys pressed in the same frame must not edit the scene.
        return;
    }
    if (control && in.get_key_down(Key_code::S)) act(Action::save);
    // Redo is tested first because Ctrl+Shift+Z also satisfies the test for Ctrl+Z.
    if (control && (in.get_key_down(Key_code::Y) || (shift(in) && in.get_key_down(Key_code::Z))))
        act(Action::redo);
    else if (control && in.get_key_down(Key_code::Z))
        act(Action::undo);
    if (!control && in.get_key_down(Key_code::U)) act(Action::ui);
    if (in.get_key_down(Key_code::G)) act(Action::grid);
    // Relies on the digit key codes being consecutive. Unlike the palette buttons, the keys place
    // the object under the mouse.
    for (size_t i = 0; i < editor_palette().size() && i < 9; ++i)
        if (!control && in.get_key_down(static_cast<Key_code>(static_cast<int>(Key_code::Alpha1) +
                                                              static_cast<int>(i))))
            act(Action::place, false, i, in.mouse_position());
    if (in.get_key_down(Key_code::RightArrow)) nudge({1, 0, 0});
    if (in.get_key_down(Key_code::LeftArrow)) nudge({-1, 0, 0});
    if (in.get_key_down(Key_code::UpArrow)) nudge({0, 0, 1});
    if (in.get_key_down(Key_code::DownArrow)) nudge({0, 0, -1});
    if (in.get_key_down(Key_code::PageUp)) nudge({0, 1, 0});
    if (in.get_key_down(Key_code::PageDown)) nudge({0, -1, 0});
    if (!control && in.get_key_down(Key_code::R)) act(Action::turn, shift(in));
    if (in.get_key_down(Key_code::Equals) || in.get_key_down(Key_code::Plus)) act(Action::grow);
    if (in.get_key_down(Key_code::Minus)) act(Action::shrink);
    if (control && in.get_key_down(Key_code::D)) act(Action::copy);
    if (in.get_key_down(Key_code::Delete)) act(Action::remove);
}

// Every key and button ends up here. The first switch holds the actions that work without a
// selection; the second holds those that change the selected object, and is reached only when the
// document contains it.
void Scene_editor::act(Action action, bool reverse, size_t palette_index,
                       std::optional<Vec2> pointer) {
    switch (action) {
        case Action::play:
            start_play();
            return;
        case Action::save:
            save();
            return;
        case Action::undo:
            if (!history_->can_undo()) {
                set_message(texts_("Nothing_to_undo"));
            } else {
                // Goes through rebuild rather than commit, since a commit would push the old text
                // as a new edit and disturb the order of undo and redo.
                const std::string text = history_->undo();
                if (rebuild(text)) set_message(texts_("Undone"));
            }
            return;
        case Action::redo:
            if (!history_->can_redo()) {
                set_message(texts_("Nothing_to_redo"));
            } else {
                const std::string text = history_->redo();
                if (rebuild(text)) set_message(texts_("Redone"));
            }
            return;
        case Action::grid:
            grid_index_ = (grid_index_ + 1) % std::size(k_grid_steps);
            return;
        case Action::ui:
            show_ui_ = !show_ui_;
            return;
        case Action::place: {
            // A palette button gives no point in the scene, so the middle of the screen is used.
            const Vec2 middle{static_cast<float>(engine_.subsystem<Screen>().width()) / 2,
                              static_cast<float>(engine_.subsystem<Screen>().height()) / 2};
            place(palette_index, pointer.value_or(middle));
            return;
        }
        default:
            break;
    }
    if (selection_.empty() || !document_->has_object(selection_)) return;
    switch (action) {
        case Action::turn: {
            Vec3 r = document_->vec3(selection_, "rotation").value_or(Vec3{});
            r.y += reverse ? -k_turn_degrees : k_turn_degrees;
            // Keeps the turn above -180 and up to 180: 180 + 15 = 195 becomes -165, and -165 - 15
            // = -180 becomes 180.
            if (r.y > 180) r.y -= 360;
            if (r.y <= -180) r.y += 360;
            document_->set_vec3(selection_, "rotation", r);
            commit({});
            return;
        }
        case Action::grow:
        case Action::shrink: {
            const float f = action == Action::grow ? k_size_factor : 1 / k_size_factor;
            Vec3 sc = document_->vec3(selection_, "scale").value_or(Vec3{1, 1, 1});
            // Rounded so that repeated resizing does not pile up digits: 1.25 grows to 1.5625 and
            // is stored as 1.563.
            sc = {tidy(sc.x * f), tidy(sc.y * f), tidy(sc.z * f)};
            document_->set_vec3(selection_, "scale", sc);
            commit({});
            return;
        }
        case Action::copy: {
            std::optional<std::string> copy = document_->duplicate(selection_);
            if (!copy) return;
            Vec3 p = document_->vec3(*copy, "position").value_or(Vec3{});
            // Set one grid step aside, so the copy does not cover the object it came from.
            p.x += grid_step();
            document_->set_vec3(*copy, "position", p);
            // The selection moves to the copy only if the scene loaded with it; after a refused
            // edit the original stays selected.
            if (commit(texts_("Copied", *copy))) selection_ = *copy;
            return;
        }
        case Action::remove: {
            const std::string gone = selection_;
            document_->remove(gone);
            if (commit(texts_("Removed", gone))) selection_.clear();
            return;
        }
        default:
            return;
    }
}

// Adds a template copy where the pointer's ray meets the ground, snapped to the grid, and selects
// it. The template file is read first for its height and name, so a missing one is reported before
// the document is touched.
void Scene_editor::place(size_t palette_index, Vec2 pointer) {
    const Palette_entry& entry = editor_palette()[palette_index];
    std::string error;
    std::optional<Json> j = read_json_file(assets_.template_file(entry.template_name), error);
    if (!j || !j->is_object()) {
        set_message(texts_("Missing_template", entry.template_name), true);
        return;
    }
    // The template's own height above the ground is kept (a crate sits on it, a coin floats).
    float lift = entry.lift;
    // Needs a complete position of three entries with a number in the middle; anything else leaves
    // the palette's lift in place.
    if (auto p = j->find("position");
        p != j->end() && p->is_array() && p->size() == 3 && (*p)[1].is_number())
        lift = (*p)[1].get<float>();
    std::optional<Ray> ray = pointer_ray(pointer);
    std::optional<Vec3> ground = ray ? on_plane(*ray, 0) : std::nullopt;
    // A ray that does not meet the ground ahead, such as one towards the sky, uses the point 20
    // units along it. Only its x and z count, as the height comes from the lift.
    if (!ground && ray) ground = ray->point_at(20);
    if (!ground) return;
    const float g = grid_step();
    const std::string base = j->contains("name") && (*j)["name"].is_string()
                                 ? (*j)["name"].get<std::string>()
                                 : std::string(entry.template_name);
    // The name that comes back is the one to select and show, not the base that was asked for.
    const std::string name = document_->add_template(
        entry.template_name, base, {snap(ground->x, g), lift, snap(ground->z, g)});
    if (commit(texts_("Placed", name))) selection_ = name;
}

// The last step of every edit: callers change the document first and then call this. The scene is
// loaded from the new text before the history takes it, so the history's current text is one that
// loaded. False means that the document was put back, so callers must not select anything the edit
// would have created.
bool Scene_editor::commit(const std::string& done_message) {
    const std::string text = document_->text();
    if (!rebuild(text, "Edit_refused")) {
        // Back to the text that loads; the failure stays on screen.
        std::string ignored;
        document_->set_text(history_->current(), ignored);
        return false;
    }
    history_->push(text);
    // An empty message leaves the earlier one on screen, as with moves, turns and resizing.
    if (!done_message.empty()) set_message(done_message);
    return true;
}

// Loads the scene from the given text instead of its file and brings the editor's state in line
// with it. Commits, undo, redo, reloads from disk and the return from play all come through here.
// It does not touch the history, which is left to the callers. The failure argument is the key of
// the message to show when loading fails.
bool Scene_editor::rebuild(const std::string& text, const char* failure) {
    std::vector<Load_error> errors =
        engine_.subsystem<Scene_manager>().reload_now(build_index_, &text);
    if (!errors.empty()) {
        errors_.clear();
        for (const Load_error& e : errors) errors_.push_back(e.to_string());
        set_message(texts_(failure), true);
        return false;
    }
    errors_.clear();
    std::string ignored;
    // After a commit the document already holds this text; after an undo or a change on disk it
    // does not, and is set here.
    if (document_->text() != text) document_->set_text(text, ignored);
    // The text may use templates it did not use before, and those have to be watched too.
    if (live_reload_) live_reload_->follow(text);
    // The reloaded scene brings its camera back at the scene's own place.
    apply_camera();
    return true;
}

// Called every editing frame, since a rebuild brings the canvases back in the state the scene
// gives them. Only root canvases that differ from the wanted state are switched.
void Scene_editor::show_level_ui() {
    // The level's canvases (a fade over everything, the HUD) stand still in the editor, so they
    // are hidden until asked for.
    for (const auto& scene : engine_.scenes())
        if (scene->build_index() == build_index_)
            for (const auto& object : scene->objects())
                for (Canvas* c : object->get_components<Canvas>())
                    if (c->is_root() && c->enabled() != show_ui_) c->set_enabled(show_ui_);
}

// --- Camera ---------------------------------------------------------------------------------

void Scene_editor::take_camera() {
    Camera* camera = Camera::main();
    if (!camera) {
        // A view from above and behind the origin, for a scene without a main camera.
        camera_position_ = {0, 6, -12};
        return;
    }
    camera_position_ = camera->transform().position();
    Vec3 e = camera->transform().euler_angles();
    // Angles above 180 become negative, so looking up by 10 degrees reads as -10 and not 350.
    // Without this the limit of 89 degrees would throw the view downwards at the first drag.
    camera_pitch_ = e.x > 180 ? e.x - 360 : e.x;
    camera_yaw_ = e.y;
    camera_taken_ = true;
}

// Writes the editor's position and angles to the scene's main camera, without roll. The camera
// object is looked up each time, because a rebuild may have replaced it.
void Scene_editor::apply_camera() {
    Camera* camera = Camera::main();
    if (!camera) return;
    camera->transform().set_position(camera_position_);
    camera->transform().set_rotation(Quat::euler(camera_pitch_, camera_yaw_, 0));
}

void Scene_editor::move_camera(Input& in, float seconds) {
    // Uses only the turn and not the tilt, so moving forward stays level even when the camera
    // looks down.
    const Quat heading = Quat::euler(0, camera_yaw_, 0);
    Vec3 move{};
    if (in.get_key(Key_code::W)) move = move + heading * Vec3::forward();
    // With Ctrl held, S saves and D copies, so neither moves the camera then.
    if (in.get_key(Key_code::S) && !ctrl(in)) move = move - heading * Vec3::forward();
    if (in.get_key(Key_code::D) && !ctrl(in)) move = move + heading * Vec3::right();
    if (in.get_key(Key_code::A)) move = move - heading * Vec3::right();
    if (in.get_key(Key_code::E)) move = move + Vec3::up();
    if (in.get_key(Key_code::Q)) move = move - Vec3::up();
    // A held screen button adds to the keys; it stays in force until its pointer is lifted in
    // handle_pointer.
    if (held_) {
        switch (*held_) {
            case Action::forward:
                move = move + heading * Vec3::forward();
                break;
            case Action::backward:
                move = move - heading * Vec3::forward();
                break;
            case Action::right:
                move = move + heading * Vec3::right();
                break;
            case Action::left:
                move = move - heading * Vec3::right();
                break;
            case Action::rise:
                move = move + Vec3::up();
                break;
            case Action::sink:
                move = move - Vec3::up();
                break;
            default:
                break;
        }
    }
    // Shift makes it four times as fast, 48 units per second, and the frame time keeps the pace
    // independent of the frame rate.
    const float speed = shift(in) ? 4 * k_camera_speed : k_camera_speed;
    camera_position_ = camera_position_ + move * (speed * seconds);
}

// --- Files ----------------------------------------------------------------------------------

void Scene_editor::save() {
    std::string error;
    const std::filesystem::path file = assets_.scene_file(scene_name_);
    if (!save_text_file(file, document_->text(), error)) {
        log_error("editor: " + error);
        set_message(texts_("Save_failed", error), true);
        return;
    }
    // Updated only after the write succeeded, so a failed save still counts as unsaved. The
    // watcher will notice this write too, and poll_files recognises it by its equal text.
    saved_text_ = document_->text();
    log_info("editor: saved " + file.string());
    set_message(texts_("Saved", file.string()));
}

// Writes the unsaved text beside the scene under an added ".unsaved" ending, so the scene file
// itself stays as it was. The outcome goes to the given stream, and nothing is written when there
// is nothing unsaved.
void Scene_editor::keep_unsaved(std::ostream& err) const {
    if (!unsaved()) return;
    const std::filesystem::path file = assets_.scene_file(scene_name_).string() + ".unsaved";
    std::string error;
    if (save_text_file(file, document_->text(), error))
        err << "ragshot: the unsaved changes of " << scene_name_ << " are in " << file.string()
            << "\n";
    else
        err << "ragshot: the unsaved changes of " << scene_name_ << " are lost: " << error << "\n";
}

// Brings changes on disk into the editor. A changed scene file replaces the document only when
// there are no unsaved edits, while changed templates just load the present document again. The
// document's text is passed along so that templates used by unsaved edits are watched as well.
void Scene_editor::poll_files() {
    if (!live_reload_) return;
    std::vector<std::string> changed = live_reload_->changed(document_->text());
    if (changed.empty()) return;
    const std::string scene_file = "scenes/" + scene_name_ + ".json";
    const bool scene_changed =
        std::find(changed.begin(), changed.end(), scene_file) != changed.end();
    std::string error;
    if (scene_changed) {
        std::optional<std::string> disk = read_text_file(assets_.scene_file(scene_name_), &error);
        if (!disk) {
            errors_ = {error};
            set_message(texts_("Reload_failed"), true);
            log_error("editor: " + error);
            return;
        }
        if (*disk == document_->text()) {  // our own save
            saved_text_ = *disk;
            return;
        }
        // The editor's own edits win: the file on disk is left unread into the scene and a message
        // says that it differs.
        if (unsaved()) {
            set_message(texts_("Changed_on_disk", assets_.scene_file(scene_name_).string()), true);
            return;
        }
        std::string why;
        // Checked by itself first, so that text which is no scene document is reported with its
        // reason and the document and scene stay as they are.
        if (!Scene_document::from_text(*disk, why)) {
            errors_ = {assets_.scene_file(scene_name_).string() + ": " + why};
            set_message(texts_("Reload_failed"), true);
            log_error("editor: " + errors_.front() + "; the last good scene stays");
            return;
        }
        if (!rebuild(*disk)) return;
        saved_text_ = *disk;
        // The version from disk becomes a step of its own, so undo can go back to the text before
        // it.
        history_->push(*disk);
    } else if (!rebuild(document_->text())) {
        // Only templates changed, so the scene's text is the same and the history gets no entry.
        return;
    }
    std::string names;
    for (const std::string& c : changed) names += (names.empty() ? "" : ", ") + c;
    log_info("editor: reloaded " + names);
    set_message(texts_("Reloaded", names));
}

// --- Playing --------------------------------------------------------------------------------

void Scene_editor::start_play() {
    // The scene's own camera plays; the editor's comes back with the editor.
    if (!engine_.subsystem<Scene_manager>().reload_now(build_index_, &document_->text()).empty())
        return;
    // The sound card is opened at the first play and stays open; if that fails, the next play
    // tries again.
    if (!mixer_open_) mixer_open_ = engine_.subsystem<Mixer>().open_sound_card();
    playing_ = true;
    // Ends a drag in progress, so that it does not go on by itself after the game.
    dragging_ = false;
    overlay_.show({{texts_("Playing", scene_name_), k_overlay_note}},
                  {texts_.get("Buttons", "Back")});
}

void Scene_editor::play_frame(float seconds) {
    engine_.step_frame(seconds, true);
    // Shown again after the game changed scenes.
    overlay_.show({{texts_("Playing", scene_name_), k_overlay_note}},
                  {texts_.get("Buttons", "Back")});
    Input& in = engine_.subsystem<Input>();
    bool back = in.get_key_down(Key_code::F5);
    // While playing, the overlay has "Back" as its only button, so its index is 0.
    for (const Pointer_step& step : in.pointer_steps())
        back = back ||
               (step.phase == Pointer_step::Phase::down && overlay_.button_at(step.position) == 0);
    if (back) stop_play();
}

// Throws away what the game did by loading the document's text again, which also puts the editor's
// camera back through rebuild.
void Scene_editor::stop_play() {
    playing_ = false;
    // The game may have been paused or slowed when it was left.
    engine_.time().time_scale = 1;
    rebuild(document_->text());
    refresh_panel();
}

// --- On screen ------------------------------------------------------------------------------

void Scene_editor::set_message(std::string text, bool error) {
    message_ = std::move(text);
    message_is_error_ = error;
}

// Builds the whole panel anew from the present state, so nothing else has to keep it up to date.
// From top to bottom: title and grid, selection, key help, last message, then load errors.
void Scene_editor::refresh_panel() {
    std::vector<Overlay_line> lines;
    const std::string file = "scenes/" + scene_name_ + ".json";
    // The title becomes the argument of the "Unsaved" text, so each language can put its mark
    // before or after it.
    lines.push_back({unsaved() ? texts_("Unsaved", texts_("Title", file)) : texts_("Title", file)});
    lines.push_back({texts_("Grid", format_scene_number(grid_step())), k_overlay_dim});
    Scene_object* o = live(selection_);
    // Both are needed: the live object gives the components and fallback values, and the document
    // gives the numbers as the file has them. During a drag the position shown is therefore still
    // the old one.
    if (o && document_->has_object(selection_)) {
        lines.push_back({selection_, k_overlay_note});
        const Transform& t = o->transform();
        lines.push_back({texts_(
            "Position",
            vec_text(document_->vec3(selection_, "position").value_or(t.local_position())))});
        lines.push_back({texts_(
            "Rotation", vec_text(document_->vec3(selection_, "rotation").value_or(Vec3{})))});
        lines.push_back({texts_(
            "Scale", vec_text(document_->vec3(selection_, "scale").value_or(t.local_scale())))});
        std::string types;
        for (const auto& c : o->components())
            if (!c->type_name().empty()) types += (types.empty() ? "" : ", ") + c->type_name();
        lines.push_back({types.empty() ? texts_("No_components") : texts_("Components", types)});
    } else {
        lines.push_back({texts_("Hint_select"), k_overlay_dim});
    }
    // The keys' lines are for a keyboard's screen; a phone has the buttons, and room for less.
    if (engine_.subsystem<Screen>().width() >= 900) {
        lines.push_back({texts_("Palette"), k_overlay_dim});
        std::string row;
        for (size_t i = 0; i < editor_palette().size(); ++i) {
            row += std::to_string(i + 1) + " " + texts_.get("Palette", editor_palette()[i].label) +
                   "   ";
            // Breaks the row after the fifth entry and at the end, so nine entries make rows of
            // five and four.
            if (i == 4 || i + 1 == editor_palette().size()) {
                lines.push_back({row, k_overlay_dim});
                row.clear();
            }
        }
        lines.push_back({texts_("Keys_move"), k_overlay_dim});
        lines.push_back({texts_("Keys_edit"), k_overlay_dim});
        lines.push_back({texts_("Keys_camera"), k_overlay_dim});
    }
    if (!message_.empty())
        lines.push_back({message_, message_is_error_ ? k_overlay_error : k_overlay_note});
    // Errors are long: cut at spaces to the panel's width (about 8 pixels a character).
    const size_t columns = static_cast<size_t>(std::max(
        20.0f,
        (std::min(760.0f, static_cast<float>(engine_.subsystem<Screen>().width())) - 30) / 8));
    for (const std::string& e : errors_) {
        std::string rest = e;
        while (rest.size() > columns) {
            // Searches back from the limit for the last space. One at the very start is no use, as
            // it would cut off an empty piece.
            size_t cut = rest.rfind(' ', columns);
            if (cut == std::string::npos || cut == 0) {
                cut = columns;  // no space: not inside a character of several bytes
                while (cut > 1 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80) --cut;
            }
            lines.push_back({rest.substr(0, cut), k_overlay_error});
            // The space at the cut is dropped, so the next line does not begin with it; a cut
            // inside a word drops nothing.
            rest = rest.substr(cut + (rest[cut] == ' ' ? 1 : 0));
        }
        lines.push_back({rest, k_overlay_error});
    }
    overlay_.show(lines, button_labels());
}

// Called by the overlay through the callback set in the constructor. It draws nothing during play
// or without a selection.
void Scene_editor::draw_gizmos(Debug_draw& draw) const {
    if (playing_) return;
    Scene_object* o = live(selection_);
    if (!o) return;
    // The selection's boxes, and the grid on its ground plane around it.
    const Color box{1, 0.85f, 0.2f, 1};
    // Walks the selection and everything below it, since a template copy's visible parts may all
    // sit in its children. A list of its own takes the place of recursion.
    std::vector<const Transform*> stack{&o->transform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        for (Renderer* r : t->object().get_components<Renderer>())
            if (r->visible()) {
                const Bounds b = r->world_bounds();
                // Slightly larger than the object, so the lines do not lie in its faces.
                draw.wire_box(b.center, b.size() + Vec3{0.05f, 0.05f, 0.05f}, Quat{}, box);
            }
        for (const Transform* c : t->children()) stack.push_back(c);
    }
    const float g = grid_step();
    const Vec3 p = o->transform().position();
    // Centred on the nearest grid point and not on the object, so the lines show where a drag will
    // snap for an object without a parent.
    const float cx = snap(p.x, g), cz = snap(p.z, g), y = p.y;
    const int n = 10;
    const Color line{0.6f, 0.9f, 1, 0.7f};
    // 21 lines each way, reaching 10 steps to either side: 5 units with a step of 0.5.
    for (int i = -n; i <= n; ++i) {
        const float d = static_cast<float>(i) * g;
        draw.line({cx + d, y, cz - n * g}, {cx + d, y, cz + n * g}, line);
        draw.line({cx - n * g, y, cz + d}, {cx + n * g, y, cz + d}, line);
    }
}

}  // namespace platform
