/*
 * Drives the frame and decides when components start, run and are destroyed. A component that
 * becomes active enters a list for each per-frame hook its type overrides, and is passed over
 * there until run_starts has started it. The lists hold raw pointers and each component remembers
 * its slot, so a removal leaves a null hole that is closed later. Calling destroy only queues the
 * target; flush_destructions runs the destroy hooks, then releases dead objects and compacts the
 * lists. A requested scene change waits until the frame's destructions are done.
 */
#include "platform/scene/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/base/log.h"

namespace platform {
namespace {
// The innermost engine living on this thread; each engine remembers the one it replaced.
thread_local Engine* g_current = nullptr;

// A function-local static is built on first use, so makers can register during static
// initialisation in whatever order the source files run.
std::vector<Engine::Editor_subsystem_maker>& editor_subsystem_makers() {
    static std::vector<Engine::Editor_subsystem_maker> makers;
    return makers;
}
}  // namespace

Engine::Engine() : scheduler_(time_) {
    previous_current_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Scenes go first because freeing a component still calls the scheduler and every subsystem.
    unload_all_scenes();
    subsystems_by_type_.clear();
    // Subsystems go in reverse order of creation; later ones may use earlier ones.
    while (!subsystems_.empty()) subsystems_.pop_back();
    // Restores the outer engine when engines are nested; an engine that is no longer current
    // leaves the pointer alone.
    if (g_current == this) g_current = previous_current_;
}

Engine& Engine::current() {
    assert(g_current && "no engine on this thread");
    return *g_current;
}

Engine* Engine::current_or_null() { return g_current; }

// Each call with true runs all registered makers again, even if the mode was already on. Switching
// off removes no subsystem.
void Engine::set_editor_mode(bool on) {
    editor_mode_ = on;
    if (on)
        for (Editor_subsystem_maker make : editor_subsystem_makers()) make(*this);
}

void Engine::register_editor_subsystem(Editor_subsystem_maker make) {
    auto& makers = editor_subsystem_makers();
    if (std::find(makers.begin(), makers.end(), make) == makers.end()) makers.push_back(make);
}

void Engine::add_subsystem(std::type_index key, std::unique_ptr<Subsystem> s) {
    subsystems_by_type_[key] = s.get();
    subsystems_.push_back(std::move(s));
    // Sets the order of the subsystem calls in each frame. Being stable, the sort keeps creation
    // order among subsystems with equal order().
    std::stable_sort(subsystems_.begin(), subsystems_.end(),
                     [](auto& a, auto& b) { return a->order() < b->order(); });
}

// --- The frame -------------------------------------------------------------------------

void Engine::step_frame(float unscaled_seconds, bool capped) {
    if (unscaled_seconds < 0) unscaled_seconds = 0;
    // The cap limits how many fixed steps one long stall can cause.
    if (capped) unscaled_seconds = std::min(unscaled_seconds, time_.max_frame_time);
    ++time_.frame;
    time_.unscaled_frame_time = unscaled_seconds;
    // Only frame_time and time are scaled: 0.02 s at a time_scale of 0.5 gives a frame_time of
    // 0.01. A negative scale counts as a pause.
    time_.frame_time = unscaled_seconds * std::max(0.0f, time_.time_scale);
    time_.time += time_.frame_time;
    time_.unscaled_time += unscaled_seconds;

    // Subsystems may be added during the frame (made on first use), so walk by index.
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->begin_frame();

    // Must come before the fixed steps and updates, as run_hooks skips components that have not
    // started.
    run_starts();

    fixed_accumulator_ += time_.frame_time;
    const double step = time_.fixed_step;
    if (step > 0) {
        const float frame_time = time_.frame_time;
        // With a step of 0.02, an accumulated 0.05 runs two steps and carries 0.01 to the next
        // frame. The small tolerance accepts a step that rounding left just short, which can take
        // the accumulator slightly below zero; it is reset after the loop.
        while (fixed_accumulator_ + 1e-7 >= step) {
            fixed_accumulator_ -= step;
            time_.in_fixed_step = true;
            // During a fixed step, hooks that read frame_time see the fixed step; the frame's own
            // value is put back afterwards.
            time_.frame_time = time_.fixed_step;
            run_hooks(fixed_list_, &Component::fixed_update);
            for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->fixed_step(time_.fixed_step);
            time_.frame_time = frame_time;
            time_.in_fixed_step = false;
        }
        if (fixed_accumulator_ < 0) fixed_accumulator_ = 0;
    }

    run_hooks(update_list_, &Component::update);
    scheduler_.run_pass();
    run_hooks(late_list_, &Component::late_update);

    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->render();

    flush_destructions();
    if (pending_scene_change_) {
        // Taken out and cleared before the call, so a change requested from inside it is kept for
        // the next frame.
        auto change = std::move(pending_scene_change_);
        pending_scene_change_ = nullptr;
        change();
        // Clears what the scene change itself queued for destruction, before the subsystems end
        // the frame.
        flush_destructions();
    }
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->end_frame();
}

void Engine::step_seconds(float seconds, float frame_seconds) {
    // Runs whole frames, so it may overshoot: 1 second in uncapped frames of 0.3 takes four frames
    // and ends at 1.2. frame_seconds must be above zero, as it alone moves unscaled_time forward.
    double target = time_.unscaled_time + seconds;
    while (time_.unscaled_time + 1e-7 < target) step_frame(frame_seconds);
}

void Engine::run_starts() {
    // Starting may create more components; those wait for the next frame.
    std::vector<Component*> pending;
    pending.swap(start_list_);
    // list_add ignores a component whose slot is set, so slots are cleared first to let one be
    // listed again during this pass. Null entries are holes left by list_remove.
    for (Component* c : pending) {
        if (c) c->start_slot_ = -1;
    }
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        // One that was switched off before its start is listed again when it comes back on.
        if (!c || !c->alive() || c->started_ || c->destroying_ || !c->is_active_and_enabled())
            continue;
        // Set before the hook, so a component switched off and on inside on_start is not listed
        // for another start.
        c->started_ = true;
        c->on_start();
    }
}

void Engine::run_hooks(std::vector<Component*>& list, void (Component::*hook)()) {
    // The count is fixed up front, so components listed by a hook wait for the next pass. Entries
    // removed meanwhile turn null without shifting the others, and list[i] is read afresh because
    // the vector may have grown.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_) (c->*hook)();
    }
}

// --- Components ------------------------------------------------------------------------

void Engine::list_add(std::vector<Component*>& list, int Component::*slot, Component& c) {
    if (c.*slot >= 0) return;
    c.*slot = static_cast<int>(list.size());
    list.push_back(&c);
}

void Engine::list_remove(std::vector<Component*>& list, int Component::*slot, Component& c) {
    int i = c.*slot;
    if (i < 0) return;
    // Leaves a hole instead of erasing, since run_hooks may be walking this list by index.
    list[static_cast<size_t>(i)] = nullptr;
    c.*slot = -1;
    lists_dirty_ = true;
}

// Closes the holes in place, keeps the call order and rewrites the slots: [A, null, C] becomes [A,
// C] with C's slot changed from 2 to 1.
void Engine::compact(std::vector<Component*>& list, int Component::*slot) {
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[out] = list[i];
        list[out]->*slot = static_cast<int>(out);
        ++out;
    }
    list.resize(out);
}

void Engine::component_attached(Component& c) {
    // typeid gives the dynamic type, so the component must be fully constructed here;
    // free_component finds the same bucket in the same way.
    auto& bucket = by_type_[std::type_index(typeid(c))];
    c.type_slot_ = static_cast<int>(bucket.size());
    bucket.push_back(&c);
}

void Engine::component_created(Component& c) {
    if (c.created_) return;
    // Set before the hook, so a nested call cannot run on_create twice.
    c.created_ = true;
    c.on_create();
}

void Engine::component_state_changed(Component& c, bool active) {
    if (active) {
        if (c.hooks_ & hook_update) list_add(update_list_, &Component::update_slot_, c);
        if (c.hooks_ & hook_late_update) list_add(late_list_, &Component::late_slot_, c);
        if (c.hooks_ & hook_fixed_update) list_add(fixed_list_, &Component::fixed_slot_, c);
        if (!c.started_) list_add(start_list_, &Component::start_slot_, c);
    } else {
        // The start list is left alone: run_starts checks the state again, and the slot still held
        // prevents a second entry if the component comes back on first.
        list_remove(update_list_, &Component::update_slot_, c);
        list_remove(late_list_, &Component::late_slot_, c);
        list_remove(fixed_list_, &Component::fixed_slot_, c);
    }
}

// --- Scenes and objects ----------------------------------------------------------------

Scene& Engine::create_scene(std::string name, int build_index) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), build_index));
    // Only the first scene becomes active by itself; later ones leave the choice unchanged.
    if (!active_scene_) active_scene_ = scenes_.back().get();
    return *scenes_.back();
}

Scene_object& Engine::create_object(std::string name, Scene* scene) {
    if (!scene) scene = active_scene_ ? active_scene_ : &create_scene("Untitled");
    scene->objects_.push_back(std::make_unique<Scene_object>(*this, *scene, std::move(name)));
    Scene_object& o = *scene->objects_.back();
    // Marked awake at once, unlike copies and template instances, which place_and_wake wakes after
    // placing them.
    o.awake_ = true;
    return o;
}

Scene_object& Engine::create_child(Scene_object& parent, std::string name) {
    Scene_object& o = create_object(std::move(name), &parent.scene());
    o.transform().set_parent(&parent.transform(), false);
    return o;
}

// Only queues the object, so a hook can destroy its own object and still return normally. The flag
// keeps it from being queued twice.
void Engine::destroy(Scene_object& object) {
    if (object.destroy_pending_ || !object.alive()) return;
    object.destroy_pending_ = true;
    destroy_queue_.push_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.destroying_ || component.destroy_pending_ || !component.alive()) return;
    component.destroy_pending_ = true;
    component_destroy_queue_.push_back(&component);
}

void Engine::request_scene_change(std::function<void()> change) {
    // Holds one request: a later call in the same frame replaces the earlier one.
    pending_scene_change_ = std::move(change);
}

Scene& Engine::scene_for(Transform* parent) {
    if (parent) return parent->object().scene();
    return active_scene_ ? *active_scene_ : create_scene("Untitled");
}

Scene_object* Engine::place_and_wake(Scene_object* copy, const Vec3* position, const Quat* rotation,
                                    Transform* parent) {
    // A null copy passes straight through, so callers must check the result of instantiate.
    if (!copy) return nullptr;
    if (parent) copy->transform().set_parent(parent, false);
    if (position) copy->transform().set_position(*position);
    if (rotation) copy->transform().set_rotation(*rotation);
    // The parent and any given position and rotation are in place before anything wakes. Each
    // object wakes before its children, and the children are read only afterwards, so ones added
    // while waking are visited too.
    std::vector<Scene_object*> stack{copy};
    while (!stack.empty()) {
        Scene_object* o = stack.back();
        stack.pop_back();
        o->awaken();
        for (Transform* c : o->transform().children()) stack.push_back(&c->object());
    }
    return copy;
}

Scene_object* Engine::instantiate(const Scene_object& source, Vec3 position, Quat rotation,
                                 Transform* parent) {
    if (!copier_) {
        log_error("cannot copy '" + source.name() + "': no scene loader is set up to copy objects");
        return nullptr;
    }
    return place_and_wake(copier_(source, scene_for(parent), nullptr), &position, &rotation, parent);
}

Scene_object* Engine::instantiate(const Template_ref& source, Vec3 position, Quat rotation,
                                 Transform* parent) {
    auto t = source.source();
    if (!t) {
        log_error("cannot instantiate template '" + source.name() + "': the reference is empty");
        return nullptr;
    }
    return place_and_wake(t->build(*this, scene_for(parent)), &position, &rotation, parent);
}

Scene_object* Engine::instantiate(const Template_ref& source, Transform* parent) {
    auto t = source.source();
    if (!t) {
        log_error("cannot instantiate template '" + source.name() + "': the reference is empty");
        return nullptr;
    }
    return place_and_wake(t->build(*this, scene_for(parent)), nullptr, nullptr, parent);
}

void Engine::free_component(Component& c) {
    // Skipped when called from destroy_now, which has already run both hooks and cleared created_;
    // otherwise on_destroy would run twice.
    if (c.created_ && !c.destroying_) {
        // Makes is_active_and_enabled false, so the refresh below runs on_disable if the component
        // was active, ahead of on_destroy.
        c.destroying_ = true;
        c.refresh_active_state();
        c.on_destroy();
    }
    c.destroying_ = true;
    c.refresh_active_state();
    scheduler_.forget_owner(c);
    list_remove(update_list_, &Component::update_slot_, c);
    list_remove(late_list_, &Component::late_slot_, c);
    list_remove(fixed_list_, &Component::fixed_slot_, c);
    list_remove(start_list_, &Component::start_slot_, c);
    if (c.type_slot_ >= 0) {
        auto& bucket = by_type_[std::type_index(typeid(c))];
        size_t i = static_cast<size_t>(c.type_slot_);
        // The last entry fills the gap, so removal is quick but order is lost: taking A from [A,
        // B, C] leaves [C, B], with C's slot now 0. Resetting c's own slot comes last, which also
        // covers c being the last entry.
        bucket[i] = bucket.back();
        bucket[i]->type_slot_ = static_cast<int>(i);
        bucket.pop_back();
        c.type_slot_ = -1;
    }
    // Subsystems hear of it while the component is still intact; it expires only afterwards.
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->component_destroyed(c);
    c.expire();
}

void Engine::destroy_now(Scene_object& root) {
    // The whole subtree, parents before children.
    std::vector<Scene_object*> subtree{&root};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform().children()) subtree.push_back(&c->object());
    for (Scene_object* o : subtree) {
        o->destroy_pending_ = true;
    }
    // Deactivation hooks first (on_disable), then on_destroy, as a whole.
    for (Scene_object* o : subtree) {
        // Indexed with a fresh size each time, because a hook may add components to the object.
        // Every on_disable in the subtree runs before the first on_destroy.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.created_ && !c.destroying_) {
                c.destroying_ = true;
                c.refresh_active_state();
                scheduler_.stop_all(c);
            }
        }
    }
    for (Scene_object* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.created_) c.on_destroy();
            // Tells free_component that the hooks are done, leaving it only the unlinking.
            c.created_ = false;
            free_component(c);
        }
        o->expire();
    }
    // Only the root is unlinked from its parent; links inside the subtree go together with its
    // objects.
    if (Transform* p = root.transform().parent()) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform()), siblings.end());
        root.transform().parent_ = nullptr;
    }
    // The objects are expired but still allocated; flush_destructions releases them.
    objects_dirty_ = true;
}

void Engine::flush_destructions() {
    // Destroy hooks may ask for more destructions; run until nothing is left.
    while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
        std::vector<Component*> comps;
        // Swapped out so that hooks can queue more without disturbing this loop; those requests
        // are handled in the next round.
        comps.swap(component_destroy_queue_);
        for (Component* c : comps) {
            if (!c->alive()) continue;
            Scene_object& o = c->object();
            free_component(*c);
            auto& list = o.components_;
            list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<Scene_object*> objs;
        objs.swap(destroy_queue_);
        for (Scene_object* o : objs)
            if (o->alive()) destroy_now(*o);
    }
    // Memory is released only after both queues are empty, because until then they may hold
    // pointers to objects that died as part of a destroyed parent.
    if (objects_dirty_) {
        for (auto& s : scenes_) {
            auto& v = s->objects_;
            v.erase(std::remove_if(v.begin(), v.end(), [](auto& o) { return !o->alive(); }), v.end());
        }
        objects_dirty_ = false;
    }
    // No hook list is being walked at this point of the frame, so slots may move.
    if (lists_dirty_) {
        compact(update_list_, &Component::update_slot_);
        compact(late_list_, &Component::late_slot_);
        compact(fixed_list_, &Component::fixed_slot_);
        compact(start_list_, &Component::start_slot_);
        lists_dirty_ = false;
    }
}

void Engine::unload_all_scenes() {
    if (!scenes_.empty())
        for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->scenes_unloading();
    for (auto& s : scenes_)
        for (Scene_object* root : s->root_objects())
            if (root->alive()) destroy_now(*root);
    // What is still queued points into the scenes just destroyed, including requests made by their
    // destroy hooks, so it is dropped. The flush then frees the objects and empties the holes in
    // the lists while the scenes still exist.
    destroy_queue_.clear();
    component_destroy_queue_.clear();
    objects_dirty_ = true;
    flush_destructions();
    scenes_.clear();
    active_scene_ = nullptr;
}

// Goes through scenes and their objects in list order and returns the first match. Inactive
// objects are not found, and neither are destroyed ones awaiting release.
Scene_object* Engine::find_object(std::string_view name) const {
    for (auto& s : scenes_)
        for (auto& o : s->objects_)
            if (o->alive() && o->active_in_hierarchy() && o->name() == name) return o.get();
    return nullptr;
}

Scene_object* Engine::find_object_with_tag(std::string_view tag) const {
    for (auto& s : scenes_)
        for (auto& o : s->objects_)
            if (o->alive() && o->active_in_hierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

// The result is a snapshot of raw pointers; do not keep it across frames, as the objects may be
// released at the end of one.
std::vector<Scene_object*> Engine::find_objects_with_tag(std::string_view tag) const {
    std::vector<Scene_object*> out;
    for (auto& s : scenes_)
        for (auto& o : s->objects_)
            if (o->alive() && o->active_in_hierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

// Includes inactive objects and destroyed ones not yet released.
size_t Engine::object_count() const {
    size_t n = 0;
    for (auto& s : scenes_) n += s->objects_.size();
    return n;
}

void Engine::release_unused_memory() {
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->release_unused();
}

}  // namespace platform
