#pragma once
// Base of everything attached to a scene object: platform parts (bodies, colliders, widgets)
// and scripted behaviours alike.
//
// The frame, in this order (Engine::step_frame):
//   1. input is read and pointer events go to the UI (pointer hooks);
//   2. on_start of every enabled component that has not started;
//   3. fixed steps: while the accumulated scaled time holds a whole fixed_step, each step runs
//      fixed_update hooks, one physics step, then the contact reports (collision enter,
//      trigger enter/stay/exit, particle collisions);
//   4. update hooks;
//   5. the scheduler: due delayed calls, then resumed routines;
//   6. late_update hooks;
//   7. drawing, post effects, the UI, and in editor mode the debug overlay;
//   8. end of frame: deferred destructions, then a pending scene change.
// Lifecycle: on_create once when the object is first active in the hierarchy (after a scene's
// fields are all set), on_enable/on_disable whenever "enabled and active in hierarchy" changes,
// on_start once before the first update, on_destroy when the engine removes it (only if created).
// A component runs its per-frame hooks only while enabled and active in hierarchy.

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/math/vec.h"
#include "platform/scene/ref.h"

namespace platform {

class Scene_object;
class Transform;
class Engine;
class Collider;
class Rigid_body;
class Debug_draw;
class Image;
struct Collision;
struct Pointer_event;

// A frame handed to a post-render hook (on_render_image): a handle to an image that the engine
// owns, valid for that one call. Without a window the frame is a CPU image (render/image.h); in
// the window it is a texture of the renderer's (an OpenGL texture name and its size in pixels).
struct Render_texture {
    Image* image = nullptr;
    unsigned gpu_texture = 0;
    int gpu_width = 0;
    int gpu_height = 0;
    explicit operator bool() const { return image != nullptr || gpu_texture != 0; }
};

// Which per-frame, pointer and contact hooks a component type overrides, so the engine calls
// only those (and pointer events bubble up to the nearest object that handles them).
enum Hook_bits : unsigned {
    hook_update = 1u << 0,
    hook_late_update = 1u << 1,
    hook_fixed_update = 1u << 2,
    hook_pointer_enter = 1u << 3,
    hook_pointer_exit = 1u << 4,
    hook_pointer_down = 1u << 5,
    hook_pointer_up = 1u << 6,
    hook_pointer_click = 1u << 7,
    hook_pointer_drag = 1u << 8,
    hook_render_image = 1u << 9,
    hook_collision_enter = 1u << 10,
    hook_trigger_enter = 1u << 11,
    hook_trigger_stay = 1u << 12,
    hook_trigger_exit = 1u << 13,
};

class Component : public Tracked {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    Scene_object& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    // The registered type name ("Cannon", "Rigid_body") of a component made by the scene loader
    // or the copier; empty for one added in code (Type_registry::type_of finds its type).
    const std::string& type_name() const { return type_name_; }

    bool enabled() const { return enabled_; }
    // Switches the component's own flag; on_enable/on_disable follow when the effect changes.
    void set_enabled(bool on);
    // Enabled and its object active in hierarchy: the state in which hooks run.
    bool is_active_and_enabled() const;
    bool started() const { return started_; }
    bool created() const { return created_; }
    // True when the component's type overrides the hook (a Hook_bits value).
    bool handles(Hook_bits hook) const { return (hooks_ & hook) != 0; }

    // Lifecycle hooks (see the frame order above).
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void fixed_update() {}

    // Contact and pointer hooks; `Collision` and `Pointer_event` are defined by the physics and
    // UI parts of the platform.
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_particle_collision(Scene_object&) {}
    virtual void on_pointer_enter(const Pointer_event&) {}
    virtual void on_pointer_exit(const Pointer_event&) {}
    virtual void on_pointer_down(const Pointer_event&) {}
    virtual void on_pointer_up(const Pointer_event&) {}
    virtual void on_pointer_click(const Pointer_event&) {}
    virtual void on_pointer_drag(const Pointer_event&) {}
    // Editor mode only: draw helper lines.
    virtual void on_debug_overlay(Debug_draw&) {}
    // On a camera's object, after the camera has drawn its frame: write `destination` from
    // `source` (a post effect). Effects of one camera run in component order, each reading
    // what the one before wrote (render/post_render.h).
    virtual void on_render_image(const Render_texture& source, const Render_texture& destination) {}

    // Called by the object when the component's effective state may have changed.
    void refresh_active_state();

    // True once Engine::destroy was asked for this component (it goes at the end of the frame).
    bool destroy_pending() const { return destroy_pending_; }

private:
    friend class Scene_object;
    friend class Engine;
    friend struct Component_type;

    Scene_object* object_ = nullptr;
    std::string type_name_;
    unsigned hooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool effective_ = false;  // last state reported through on_enable/on_disable
    bool destroying_ = false;
    bool destroy_pending_ = false;
    int update_slot_ = -1;
    int late_slot_ = -1;
    int fixed_slot_ = -1;
    int start_slot_ = -1;
    int type_slot_ = -1;
};

// The per-frame hooks that T overrides, found at compile time.
template <class T>
constexpr unsigned hook_mask() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), decltype(&Component::update)>) m |= hook_update;
    if constexpr (!std::is_same_v<decltype(&T::late_update), decltype(&Component::late_update)>)
        m |= hook_late_update;
    if constexpr (!std::is_same_v<decltype(&T::fixed_update), decltype(&Component::fixed_update)>)
        m |= hook_fixed_update;
    if constexpr (!std::is_same_v<decltype(&T::on_pointer_enter), decltype(&Component::on_pointer_enter)>)
        m |= hook_pointer_enter;
    if constexpr (!std::is_same_v<decltype(&T::on_pointer_exit), decltype(&Component::on_pointer_exit)>)
        m |= hook_pointer_exit;
    if constexpr (!std::is_same_v<decltype(&T::on_pointer_down), decltype(&Component::on_pointer_down)>)
        m |= hook_pointer_down;
    if constexpr (!std::is_same_v<decltype(&T::on_pointer_up), decltype(&Component::on_pointer_up)>)
        m |= hook_pointer_up;
    if constexpr (!std::is_same_v<decltype(&T::on_pointer_click), decltype(&Component::on_pointer_click)>)
        m |= hook_pointer_click;
    if constexpr (!std::is_same_v<decltype(&T::on_pointer_drag), decltype(&Component::on_pointer_drag)>)
        m |= hook_pointer_drag;
    if constexpr (!std::is_same_v<decltype(&T::on_render_image), decltype(&Component::on_render_image)>)
        m |= hook_render_image;
    if constexpr (!std::is_same_v<decltype(&T::on_collision_enter),
                                  decltype(&Component::on_collision_enter)>)
        m |= hook_collision_enter;
    if constexpr (!std::is_same_v<decltype(&T::on_trigger_enter), decltype(&Component::on_trigger_enter)>)
        m |= hook_trigger_enter;
    if constexpr (!std::is_same_v<decltype(&T::on_trigger_stay), decltype(&Component::on_trigger_stay)>)
        m |= hook_trigger_stay;
    if constexpr (!std::is_same_v<decltype(&T::on_trigger_exit), decltype(&Component::on_trigger_exit)>)
        m |= hook_trigger_exit;
    return m;
}

}  // namespace platform
