/*
 * Turns the frame's pointer presses into calls of registered callbacks. begin_frame() drops
 * entries whose owner is gone and passes primary presses to click_at(), which yields to the UI,
 * casts a ray from the main camera and hands the hit object to send().
 */
#include "platform/ui/object_clicks.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_system.h"

namespace platform {

void Object_clicks::add(Component& owner, std::function<void()> fn) {
    entries_.push_back({Ref<Component>(&owner), std::move(fn)});
}

void Object_clicks::remove(const Component& owner) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner.get() == &owner; });
}

void Object_clicks::begin_frame() {
    std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
    if (entries_.empty()) return;
    Input* input = engine().find_subsystem<Input>();
    if (!input) return;
    for (const Pointer_step& step : input->pointer_steps()) {
        if (step.phase != Pointer_step::Phase::down) continue;
        // Touches pass whatever their button says; the mouse must press left.
        const bool primary =
            step.pointer_id != k_mouse_pointer_id || step.button == Pointer_button::left;
        if (primary) click_at(step.position);
    }
}

void Object_clicks::click_at(Vec2 screen) {
    if (Ui_system* ui = engine().find_subsystem<Ui_system>(); ui && ui->raycast(screen)) return;
    Camera* camera = Camera::main();
    Physics_world* physics = engine().find_subsystem<Physics_world>();
    if (!camera || !physics) return;
    const Ray ray = camera->screen_point_to_ray(screen);
    // The camera's far clip bounds the ray, so nothing beyond the view distance is clicked.
    auto hit = physics->ray_cast(ray.origin, ray.direction, camera->far_clip);
    if (!hit || !hit->collider) return;
    // The body's object gets its turn only when no active owner sits on the collider's object.
    if (send(hit->collider->object())) return;
    if (hit->rigid_body) send(hit->rigid_body->object());
}

bool Object_clicks::send(const Scene_object& target) {
    // Copied first, since a callback may add or remove entries and upset a loop over entries_. The
    // second check skips owners that an earlier callback destroyed or disabled.
    std::vector<Entry> due;
    for (const Entry& e : entries_)
        if (Component* c = e.owner.get();
            c && &c->object() == &target && c->is_active_and_enabled())
            due.push_back(e);
    for (const Entry& e : due)
        if (e.owner && e.owner->is_active_and_enabled()) e.fn();
    return !due.empty();
}

}  // namespace platform
