#pragma once
// Scene management: the build list; loads by build index or by name that replace the loaded
// scenes at the end of the frame; background loads (files read and checked on a worker thread,
// objects made on the main thread once activation is allowed) with their progress.

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset_paths.h"
#include "platform/scene/build_list.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_loader.h"

namespace platform {

class Scene_manager;

namespace detail {
struct Async_load_state {
    std::string name;
    int build_index = -1;
    std::atomic<float> worker_progress{0};  // written by the worker, at most 0.8
    std::future<Scene_read> result;
    // Main thread only from here on.
    std::shared_ptr<const Scene_data> data;
    bool ready = false;
    bool done = false;
    bool failed = false;
    bool allow = true;
    Scene_manager* manager = nullptr;  // null once the manager is gone
};
}  // namespace detail

// Handle of a background load; copies share the load. An empty handle (a refused request)
// reads as failed and never done.
class Async_load {
  public:
    Async_load() = default;

    bool valid() const { return state_ != nullptr; }
    // 0 up to 0.9 while the scene is read and, once it is ready, while activation is held;
    // 1 once it has replaced the loaded scenes.
    float progress() const;
    bool is_done() const { return state_ && state_->done; }
    // True when the load will never finish: its files are broken or a later load replaced it.
    bool failed() const { return !state_ || state_->failed; }
    bool allow_activation() const { return state_ && state_->allow; }
    // While false, a ready scene waits at progress 0.9; once true, it replaces the loaded
    // scenes at the end of that frame. True when the load starts.
    void set_allow_activation(bool allow);
    // The scene being loaded; empty for an empty handle.
    const std::string& scene_name() const;
    int build_index() const { return state_ ? state_->build_index : -1; }

  private:
    friend class Scene_manager;
    explicit Async_load(std::shared_ptr<detail::Async_load_state> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::Async_load_state> state_;
};

class Scene_manager : public Subsystem {
  public:
    explicit Scene_manager(Engine& engine) : Subsystem(engine) {}
    ~Scene_manager() override;

    // Sets the types and the assets folder, reads the build list and makes the engine copy
    // objects through `registry` (which must outlive the engine). Problems with the build list
    // are logged and returned, and leave the build empty.
    std::vector<Load_error> configure(const Type_registry& registry, Asset_paths assets);
    bool configured() const { return loader_ != nullptr; }
    const Build_list& build_list() const { return build_; }
    // The loader of the configured assets; null before configure.
    const Scene_loader* loader() const { return loader_.get(); }

    // Number of scenes in the build list.
    int scene_count_in_build() const { return build_.size(); }
    // Number of scenes loaded now.
    int loaded_scene_count() const { return static_cast<int>(engine().scenes().size()); }
    // Build index of the active scene; -1 when none is active or it was not loaded from the build.
    int active_scene_build_index() const;

    // Replaces the loaded scenes with this scene of the build at the end of the frame. The files
    // are read now: a scene not in the build or with broken files is refused (logged, false)
    // and nothing changes. A later load in the same frame wins.
    bool load_scene(int build_index);
    bool load_scene(std::string_view name);
    // The same at once; only outside a frame (the start of a headless run, tools, tests).
    bool load_scene_now(int build_index);
    bool load_scene_now(std::string_view name);
    // Starts a background load; an empty handle (logged) when the scene is not in the build.
    Async_load load_scene_async(int build_index);
    Async_load load_scene_async(std::string_view name);

    // Reads the scene of `build_index` again through a fresh loader (so that changed templates
    // are read again too), from its file or from `text` when given (errors then still name the
    // file), and replaces the loaded scenes with it at once; only outside a frame. On errors
    // nothing changes: they are logged and returned.
    std::vector<Load_error> reload_now(int build_index, const std::string* text = nullptr);

    // Blocks until the background read of the load in flight has finished and takes its
    // result (tests and tools; the game polls once per frame instead).
    void wait_for_background_work();

    void begin_frame() override;

  private:
    friend class Async_load;
    struct Target {
        std::string name;
        int index;
    };
    struct Pending {
        std::shared_ptr<const Scene_data> data;
        int index = -1;
        std::shared_ptr<detail::Async_load_state> async;
    };

    std::optional<Target> target(int build_index) const;
    std::optional<Target> target(std::string_view name) const;
    std::shared_ptr<const Scene_data> read(const Target& t) const;
    bool load(const std::optional<Target>& t, bool now);
    Async_load start_async(const std::optional<Target>& t);
    void retire_async();
    void poll();
    void queue(Pending p);
    void apply_pending();
    void replace_scenes(const Scene_data& data, int index);
    void activation_allowed(const detail::Async_load_state& state);
    void wait_all();

    const Type_registry* registry_ = nullptr;
    std::unique_ptr<Scene_loader> loader_;
    Build_list build_;
    std::optional<Pending> pending_;
    std::shared_ptr<detail::Async_load_state> async_;  // the load in flight
    std::vector<std::shared_ptr<detail::Async_load_state>>
        retired_;  // replaced, worker still running
};

}  // namespace platform
