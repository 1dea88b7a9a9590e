#pragma once
// One engine: its loaded scenes, time, scheduler, random source and subsystems (physics, UI,
// input, audio, ...), and the frame loop whose order is written in component.h.
// Each thread has at most one current engine; class-wide game state (Singleton caches, the
// end-of-run event) is per thread, so one engine per thread runs independently.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/base/random.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/template_ref.h"
#include "platform/time/scheduler.h"
#include "platform/time/time.h"

namespace platform {

// An engine part that takes part in the frame. Made on first use by Engine::subsystem<T>().
class Subsystem {
public:
    explicit Subsystem(Engine& engine) : engine_(&engine) {}
    virtual ~Subsystem() = default;
    Engine& engine() const { return *engine_; }

    // Lower runs first within each phase.
    virtual int order() const { return 0; }
    // Step 1: read input, dispatch pointer events.
    virtual void begin_frame() {}
    // Step 3, once per fixed step after the fixed_update hooks: physics and contact reports.
    virtual void fixed_step(float step) {}
    // Step 7: drawing.
    virtual void render() {}
    // Step 8, after deferred destructions.
    virtual void end_frame() {}
    // A component of this engine is about to be freed (after its on_destroy).
    virtual void component_destroyed(Component&) {}
    // Every loaded scene is about to go at once (a scene change, the engine's end), before any
    // of their hooks run: what the subsystem holds for their components may go wholesale.
    virtual void scenes_unloading() {}
    // Memory is short: drop what is cached but not in use; it is made again when next needed.
    virtual void release_unused() {}

private:
    Engine* engine_;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this thread; asserts when there is none.
    static Engine& current();
    static Engine* current_or_null();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Random& random() { return random_; }

    // Runs one frame of `unscaled_seconds` (capped at time().max_frame_time when capped).
    void step_frame(float unscaled_seconds, bool capped = false);
    // Every subsystem drops what it caches but does not use (the system is short of memory).
    void release_unused_memory();
    // Steps frames of `frame_seconds` until `seconds` of unscaled time have passed.
    void step_seconds(float seconds, float frame_seconds = 1.0f / 60.0f);

    // --- Scenes -------------------------------------------------------------------------
    // Makes an empty loaded scene; the first one made becomes the active scene.
    Scene& create_scene(std::string name, int build_index = -1);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* active_scene() const { return active_scene_; }
    void set_active_scene(Scene& s) { active_scene_ = &s; }
    // Destroys every object of every loaded scene at once (hooks run) and drops the scenes.
    void unload_all_scenes();
    // Runs `change` at the end of this frame, after the deferred destructions. A later request
    // in the same frame replaces an earlier one.
    void request_scene_change(std::function<void()> change);

    // --- Objects ------------------------------------------------------------------------
    // A new active root object in the active scene (one is made if there is none).
    Scene_object& create_object(std::string name, Scene* scene = nullptr);
    // A new object under `parent`, in the parent's scene.
    Scene_object& create_child(Scene_object& parent, std::string name);
    // Removes the object with its children and components at the end of the frame.
    void destroy(Scene_object& object);
    void destroy(Component& component);
    // Copies `source` (with its children and components) as a new object at the given world
    // pose, under `parent` or as a root of the active scene. Needs a copier (the scene loader's).
    Scene_object* instantiate(const Scene_object& source, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);
    // A fresh copy of a template at the given world pose, under `parent` or as a root of the
    // active scene; null (logged) when the reference is empty.
    Scene_object* instantiate(const Template_ref& source, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);
    // A fresh copy of a template under `parent` (or a root), keeping the template's own local pose.
    Scene_object* instantiate(const Template_ref& source, Transform* parent = nullptr);
    using Copier = std::function<Scene_object*(const Scene_object&, Scene&, Transform*)>;
    void set_copier(Copier c) { copier_ = std::move(c); }

    // First active object with this name in the loaded scenes, or null.
    Scene_object* find_object(std::string_view name) const;
    Scene_object* find_object_with_tag(std::string_view tag) const;
    std::vector<Scene_object*> find_objects_with_tag(std::string_view tag) const;
    // An active and enabled component of exactly type T in the loaded scenes, or null.
    // Looked up through a per-type index, not a walk of every object.
    template <class T>
    T* find_active() const {
        auto it = by_type_.find(std::type_index(typeid(T)));
        if (it == by_type_.end()) return nullptr;
        for (Component* c : it->second)
            if (c->is_active_and_enabled()) return static_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_all_active() const {
        std::vector<T*> out;
        auto it = by_type_.find(std::type_index(typeid(T)));
        if (it == by_type_.end()) return out;
        for (Component* c : it->second)
            if (c->is_active_and_enabled()) out.push_back(static_cast<T*>(c));
        return out;
    }
    size_t object_count() const;

    // --- Subsystems ---------------------------------------------------------------------
    template <class T>
    T& subsystem() {
        auto key = std::type_index(typeid(T));
        auto it = subsystems_by_type_.find(key);
        if (it != subsystems_by_type_.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        add_subsystem(key, std::move(owned));
        return ref;
    }
    template <class T>
    T* find_subsystem() const {
        auto it = subsystems_by_type_.find(std::type_index(typeid(T)));
        return it == subsystems_by_type_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // True in editor mode (debug overlays drawn).
    bool editor_mode() const { return editor_mode_; }
    // Turning it on makes every registered editor subsystem take part in the frame.
    void set_editor_mode(bool on);
    // Rooms above the scene (the render side's debug overlay) register here what editor mode
    // brings into an engine; the maker makes its subsystem on that engine (on first use).
    // Process-wide; call before editor mode is turned on, from any thread that makes no engine.
    using Editor_subsystem_maker = void (*)(Engine&);
    static void register_editor_subsystem(Editor_subsystem_maker make);

    // --- Used by Scene_object and Component ---------------------------------------------
    void component_attached(Component& c);
    void component_state_changed(Component& c, bool active);
    void component_created(Component& c);
    void layer_changed() { ++layer_changes_; }
    // Bumped whenever some object's layer changes.
    std::uint64_t layer_changes() const { return layer_changes_; }

private:
    void add_subsystem(std::type_index key, std::unique_ptr<Subsystem> s);
    Scene& scene_for(Transform* parent);
    Scene_object* place_and_wake(Scene_object* copy, const Vec3* position, const Quat* rotation,
                                Transform* parent);
    void run_starts();
    void run_hooks(std::vector<Component*>& list, void (Component::*hook)());
    void flush_destructions();
    void destroy_now(Scene_object& object);
    void free_component(Component& c);
    void compact(std::vector<Component*>& list, int Component::*slot);
    void list_add(std::vector<Component*>& list, int Component::*slot, Component& c);
    void list_remove(std::vector<Component*>& list, int Component::*slot, Component& c);

    Time time_;
    Scheduler scheduler_;
    Random random_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_scene_ = nullptr;
    std::vector<Component*> update_list_, late_list_, fixed_list_, start_list_;
    std::unordered_map<std::type_index, std::vector<Component*>> by_type_;
    std::vector<Scene_object*> destroy_queue_;
    std::vector<Component*> component_destroy_queue_;
    std::function<void()> pending_scene_change_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unordered_map<std::type_index, Subsystem*> subsystems_by_type_;
    Copier copier_;
    double fixed_accumulator_ = 0;
    bool lists_dirty_ = false;
    bool objects_dirty_ = false;
    bool editor_mode_ = false;
    std::uint64_t layer_changes_ = 0;
    Engine* previous_current_ = nullptr;
};

}  // namespace platform
