/*
 * Turns each frame's pointer steps into calls on components. A raycast finds the topmost graphic
 * under the point, a walk up its parents finds the objects that handle each hook, and the lists of
 * presses and hover chains carry what was found from one step to the next. Canvases are refreshed
 * before the steps are handled, and steps run in the order the input gives them. Objects kept
 * between steps are held as Ref and tested again at use, since a hook may have destroyed them.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// The nearest object from `from` up whose enabled components handle `hook`.
Scene_object* handler_of(Scene_object* from, Hook_bits hook) {
    // An object whose handling components are all disabled is passed over, and the search goes on
    // to its parent.
    for (Scene_object* o = from; o;
         o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
        for (auto& c : o->components())
            if (c->handles(hook) && c->is_active_and_enabled()) return o;
    return nullptr;
}

// Calls the hook on every enabled component of the object that handles it.
void send(Scene_object* o, Hook_bits hook, const Pointer_event& e) {
    if (!o || !o->alive()) return;
    // The targets are collected before the first call, because a hook may add or remove components
    // and upset a walk over the live list. Each one is then tested again just before its own call,
    // so a component disabled or destroyed by an earlier one is skipped.
    std::vector<Ref<Component>> targets;
    for (auto& c : o->components())
        if (c->handles(hook)) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->is_active_and_enabled()) continue;
        switch (hook) {
            case hook_pointer_enter:
                c->on_pointer_enter(e);
                break;
            case hook_pointer_exit:
                c->on_pointer_exit(e);
                break;
            case hook_pointer_down:
                c->on_pointer_down(e);
                break;
            case hook_pointer_up:
                c->on_pointer_up(e);
                break;
            case hook_pointer_click:
                c->on_pointer_click(e);
                break;
            case hook_pointer_drag:
                c->on_pointer_drag(e);
                break;
            default:
                break;
        }
    }
}

// Depth first in drawing order; the last hit is the topmost.
void raycast_tree(Scene_object& o, Vec2 screen, const Camera* camera, Graphic*& hit) {
    // An inactive object cuts off its whole subtree.
    if (!o.active_in_hierarchy()) return;
    for (auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->raycast_target || !g->is_active_and_enabled()) continue;
        Rect_transform* r = g->rect_transform();
        // A later hit overwrites an earlier one. Children are visited after their parent, so a
        // text lying on a button's picture wins over the picture.
        if (r && r->contains_screen_point(screen, camera)) hit = g;
    }
    for (Transform* child : o.transform().children())
        raycast_tree(child->object(), screen, camera, hit);
}

}  // namespace

Ui_system::Ui_system(Engine& engine) : Subsystem(engine), input_(&engine.subsystem<Input>()) {
    // Lets the input find a screen point by object name; it gets nothing when no such object
    // exists or the object has no active rectangle under a canvas.
    input_->set_object_locator(
        [this](std::string_view name) -> std::optional<Vec2> {
            Scene_object* o = this->engine().find_object(name);
            return o ? screen_center_of(*o) : std::nullopt;
        });
}

// The input outlives the UI (it is made first), so the locator must not outlive this.
Ui_system::~Ui_system() { input_->set_object_locator({}); }

void Ui_system::add_canvas(Canvas& canvas) {
    canvases_.emplace_back(&canvas);
}

std::vector<Canvas*> Ui_system::root_canvases() const {
    std::vector<Canvas*> out;
    for (auto& ref : canvases_)
        if (Canvas* c = ref.get(); c && c->is_active_and_enabled() && c->is_root())
            out.push_back(c);
    // Stable, so canvases of equal sort order keep the order they were added in: orders 1, 0, 1
    // come out as the second, the first, the third.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
    return out;
}

Graphic* Ui_system::raycast(Vec2 screen) const {
    Graphic* hit = nullptr;
    for (Canvas* c : root_canvases()) {
        Graphic* in_canvas = nullptr;
        raycast_tree(c->object(), screen, c->camera(), in_canvas);
        // A canvas without a hit leaves the result of a lower canvas standing, so empty areas let
        // the pointer through.
        if (in_canvas) hit = in_canvas;
    }
    return hit;
}

std::optional<Vec2> Ui_system::screen_center_of(const Scene_object& object) const {
    if (!object.active_in_hierarchy()) return std::nullopt;
    auto* rect = object.get_component<Rect_transform>();
    auto* canvas = object.get_component_in_parent<Canvas>();
    if (!rect || !canvas) return std::nullopt;
    // The centre is in the rectangle's own space, so it goes to world space first and then to
    // pixels through the canvas's camera.
    Vec3 world =
        rect->transform().transform_point({rect->rect().center().x, rect->rect().center().y, 0});
    Vec3 s = world_to_screen_point(canvas->camera(), world);
    return Vec2{s.x, s.y};
}

void Ui_system::begin_frame() {
    // Canvases do not sign off when destroyed; their empty references are dropped here.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (Canvas* c : root_canvases()) c->refresh();

    Input* input = input_;
    for (const Pointer_step& step : input->pointer_steps()) dispatch(step);

    // Elements move under a still mouse too.
    if (mouse_seen_ && input->pointer_steps().empty()) {
        // Raycasts again at the current mouse position. A frame with any pointer step, touches
        // included, skips this, as do the frames before the first mouse step.
        Pointer_event e;
        e.position = e.press_position = input->mouse_position();
        Graphic* g = raycast(e.position);
        hover(k_mouse_pointer_id, g ? &g->object() : nullptr, e);
    }
}

Ui_system::Hover& Ui_system::hover_of(int pointer_id) {
    for (Hover& h : hovers_)
        if (h.pointer_id == pointer_id) return h;
    // Made on a pointer's first use. Adding a record may move the others, so a returned reference
    // must not be kept across another call.
    hovers_.push_back({pointer_id, {}});
    return hovers_.back();
}

void Ui_system::hover(int pointer_id, Scene_object* hit, const Pointer_event& e) {
    std::vector<Ref<Scene_object>> chain;
    for (Scene_object* o = hit; o;
         o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
        chain.emplace_back(o);
    auto contains = [](const std::vector<Ref<Scene_object>>& v, Scene_object* o) {
        return std::any_of(v.begin(), v.end(),
                           [&](const Ref<Scene_object>& r) { return r.get() == o; });
    };
    // The new chain is stored before any hook runs, and the old one is kept as a copy to compare
    // with. Moving between two buttons of one panel sends exit to the first and enter to the
    // second, and nothing to the panel, which is in both chains. A null hit gives an empty chain,
    // so every object still alive in the old one gets its exit.
    std::vector<Ref<Scene_object>> old = hover_of(pointer_id).chain;
    hover_of(pointer_id).chain = chain;
    for (auto& r : old)
        if (Scene_object* o = r.get(); o && !contains(chain, o)) send(o, hook_pointer_exit, e);
    for (auto& r : chain)
        if (Scene_object* o = r.get(); o && !contains(old, o)) send(o, hook_pointer_enter, e);
}

void Ui_system::dispatch(const Pointer_step& step) {
    const bool mouse = step.pointer_id == k_mouse_pointer_id;
    if (mouse) mouse_seen_ = true;
    Pointer_event e;
    e.position = step.position;
    e.delta = step.delta;
    e.pointer_id = step.pointer_id;
    e.button = step.button;
    e.press_position = step.position;

    Graphic* g = raycast(step.position);
    Scene_object* hit = g ? &g->object() : nullptr;
    auto press_it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) {
        return p.pointer_id == step.pointer_id && p.button == step.button;
    });

    switch (step.phase) {
        case Pointer_step::Phase::down: {
            if (press_it != presses_.end()) presses_.erase(press_it);  // a release we never saw
            // Enter is sent before down, which gives a touch its enter at the press.
            hover(step.pointer_id, hit, e);
            Press p{step.pointer_id, step.button, {}, {}, {}, step.position};
            // Looked up separately, since the handlers may sit at different heights: a press on a
            // button inside a draggable panel can click the button and drag the panel.
            p.click.reset(handler_of(hit, hook_pointer_click));
            p.drag.reset(handler_of(hit, hook_pointer_drag));
            Scene_object* down = handler_of(hit, hook_pointer_down);
            // The click object standing in here is remembered for the up event but gets no down
            // call.
            p.press.reset(down ? down : p.click.get());
            presses_.push_back(p);
            if (down) send(down, hook_pointer_down, e);
            break;
        }
        case Pointer_step::Phase::move: {
            // Drags go to the object found at the press, wherever the pointer is now. With two
            // buttons held, one move sends a drag for each press that has a drag handler, with
            // that press's own button and starting point.
            for (const Press& p : std::vector<Press>(presses_)) {
                if (p.pointer_id != step.pointer_id || !p.drag) continue;
                if (step.delta == Vec2{}) continue;
                Pointer_event d = e;
                d.button = p.button;
                d.press_position = p.press_position;
                send(p.drag.get(), hook_pointer_drag, d);
            }
            if (mouse) hover(step.pointer_id, hit, e);
            break;
        }
        case Pointer_step::Phase::up: {
            if (press_it != presses_.end()) {
                // Copied out because erasing invalidates the iterator; the press is gone from the
                // list before its hooks run.
                Press p = *press_it;
                presses_.erase(press_it);
                e.press_position = p.press_position;
                send(p.press.get(), hook_pointer_up, e);
                Scene_object* release_click = handler_of(hit, hook_pointer_click);
                // Objects are compared, not graphics: pressing a button's text and releasing on
                // its picture still clicks when both lead up to the button. A drag in between does
                // not cancel the click.
                if (p.click && p.click.get() == release_click)
                    send(release_click, hook_pointer_click, e);
            }
            if (mouse) {
                hover(step.pointer_id, hit, e);
            } else {
                // A lifted touch is over nothing, so the whole chain is left.
                hover(step.pointer_id, nullptr, e);
            }
            break;
        }
    }
}

}  // namespace platform
