/*
 * Loads scenes by build index or name, replacing whatever the engine has loaded once the new scene
 * has been read without errors. A synchronous load reads on the calling thread, then either swaps
 * at once or leaves the swap in pending_ for the engine to run through apply_pending. An
 * asynchronous load reads on a worker; begin_frame must keep running to collect the result and
 * queue the swap. The handle and the manager share one state object, whose manager pointer is
 * cleared once the load is finished, failed or superseded. configure has to come first, since
 * without a loader each request is refused.
 */
#include "platform/scene/scene_manager.h"

#include <chrono>

#include "platform/base/log.h"
#include "platform/scene/scene_copier.h"

namespace platform {

// --- Async_load ------------------------------------------------------------------------

float Async_load::progress() const {
    // The worker's share ends at 0.8 because start_async scales what the loader reports: a read
    // that is half done shows 0.4. Then come 0.9 for read but not yet built, and 1 once the scene
    // is in place.
    if (!state_) return 0;
    if (state_->done) return 1;
    if (state_->ready) return 0.9f;
    return state_->worker_progress.load();
}

void Async_load::set_allow_activation(bool allow) {
    if (!state_) return;
    // Stored before the manager is told, because poll and apply_pending both read this flag. If
    // the read is still running, activation_allowed does nothing and poll queues the scene later.
    state_->allow = allow;
    if (allow && state_->manager) state_->manager->activation_allowed(*state_);
}

const std::string& Async_load::scene_name() const {
    // A static string, so that an empty handle can still return a valid reference.
    static const std::string none;
    return state_ ? state_->name : none;
}

// --- Scene_manager ---------------------------------------------------------------------

Scene_manager::~Scene_manager() {
    wait_all();
}

void Scene_manager::wait_all() {
    // The workers use the loader; they finish before it goes.
    for (auto& s : retired_) {
        // Cuts the handle's way back, so a later set_allow_activation cannot call into this
        // manager.
        s->manager = nullptr;
        if (s->result.valid()) s->result.wait();
    }
    retired_.clear();
    if (async_) {
        async_->manager = nullptr;
        if (async_->result.valid()) async_->result.wait();
    }
}

std::vector<Load_error> Scene_manager::configure(const Type_registry& registry,
                                                 Asset_paths assets) {
    wait_all();
    if (async_) {
        async_->failed = true;
        async_.reset();
    }
    pending_.reset();
    registry_ = &registry;
    loader_ = std::make_unique<Scene_loader>(registry, assets);
    std::vector<Load_error> errors;
    build_ = Build_list::read(assets.build_file(), errors);
    for (auto& e : errors) log_error(e.to_string());
    install_copier(engine(), registry);
    return errors;
}

int Scene_manager::active_scene_build_index() const {
    Scene* s = engine().active_scene();
    return s ? s->build_index() : -1;
}

std::optional<Scene_manager::Target> Scene_manager::target(int build_index) const {
    if (!loader_) {
        log_error("cannot load build index " + std::to_string(build_index) +
                  ": the scene manager is not configured");
        return std::nullopt;
    }
    // A null name means the index is outside the build list.
    if (const std::string* name = build_.name(build_index)) return Target{*name, build_index};
    log_error("build index " + std::to_string(build_index) + " is not in the build (it has " +
              std::to_string(build_.size()) + " scenes); nothing was loaded");
    return std::nullopt;
}

std::optional<Scene_manager::Target> Scene_manager::target(std::string_view name) const {
    if (!loader_) {
        log_error("cannot load scene '" + std::string(name) +
                  "': the scene manager is not configured");
        return std::nullopt;
    }
    int index = build_.index_of(name);
    if (index >= 0) return Target{std::string(name), index};
    log_error("scene '" + std::string(name) + "' is not in the build (" +
              loader_->assets().build_file().string() + "); nothing was loaded");
    return std::nullopt;
}

std::shared_ptr<const Scene_data> Scene_manager::read(const Target& t) const {
    Scene_read r = loader_->read_scene(t.name);
    if (r.ok()) return r.scene;
    for (auto& e : r.errors) log_error(e.to_string());
    log_error("scene '" + t.name + "' has errors; nothing was loaded");
    return nullptr;
}

bool Scene_manager::load_scene(int build_index) {
    return load(target(build_index), false);
}
bool Scene_manager::load_scene(std::string_view name) {
    return load(target(name), false);
}
bool Scene_manager::load_scene_now(int build_index) {
    return load(target(build_index), true);
}
bool Scene_manager::load_scene_now(std::string_view name) {
    return load(target(name), true);
}
Async_load Scene_manager::load_scene_async(int build_index) {
    return start_async(target(build_index));
}
Async_load Scene_manager::load_scene_async(std::string_view name) {
    return start_async(target(name));
}

bool Scene_manager::load(const std::optional<Target>& t, bool now) {
    if (!t) return false;
    // Read before anything is retired: if the scene has errors, an earlier asynchronous load or
    // queued change carries on untouched.
    std::shared_ptr<const Scene_data> data = read(*t);
    if (!data) return false;
    retire_async();
    if (now) {
        pending_.reset();
        replace_scenes(*data, t->index);
    } else {
        queue({data, t->index, nullptr});
    }
    return true;
}

Async_load Scene_manager::start_async(const std::optional<Target>& t) {
    if (!t) return {};
    retire_async();
    pending_.reset();
    auto state = std::make_shared<detail::Async_load_state>();
    state->name = t->name;
    state->build_index = t->index;
    state->manager = this;
    // The worker reads files and checks them against the registry; it touches no engine.
    // The state outlives it: the manager keeps it until the read has finished.
    detail::Async_load_state* raw = state.get();
    const Scene_loader* loader = loader_.get();
    // The lambda takes a raw pointer because the state owns the future. Letting go of a std::async
    // future blocks until its task ends, so an abandoned read is parked in retired_ instead of
    // being dropped.
    state->result = std::async(std::launch::async, [loader, raw, name = t->name] {
        return loader->read_scene(name, [raw](float f) { raw->worker_progress.store(0.8f * f); });
    });
    async_ = state;
    return Async_load(state);
}

std::vector<Load_error> Scene_manager::reload_now(int build_index, const std::string* text) {
    std::optional<Target> t = target(build_index);
    if (!t) {
        return {{loader_ ? loader_->assets().build_file().string() : std::string(), {}, {}, {},
                 "build index " + std::to_string(build_index) + " is not in the build", {}}};
    }
    // A loader keeps the templates it has read, so a new one is needed to pick up edited template
    // files. The old loader and the live scene stay in use until the read succeeds.
    auto fresh = std::make_unique<Scene_loader>(*registry_, loader_->assets());
    Scene_read r = text ? fresh->read_scene_text(*text, fresh->assets().scene_file(t->name).string())
                        : fresh->read_scene(t->name);
    if (!r.ok()) {
        for (auto& e : r.errors) log_error(e.to_string());
        log_error("scene '" + t->name + "' has errors; the loaded scene stays");
        return r.errors;
    }
    // Workers still running use the old loader, which is replaced below.
    wait_all();
    retired_.clear();
    if (async_) {
        async_->failed = true;
        async_.reset();
    }
    pending_.reset();
    // The live objects may hold templates of the old loader: it goes only after them.
    engine().unload_all_scenes();
    loader_ = std::move(fresh);
    loader_->build(engine(), *r.scene, t->index);
    return {};
}

void Scene_manager::retire_async() {
    if (!async_) return;
    // A load superseded before its scene was built counts as failed.
    async_->failed = !async_->done;
    async_->manager = nullptr;
    // The future is no longer valid once poll has taken its result; such a state has no worker
    // left to wait for.
    if (async_->result.valid()) retired_.push_back(async_);
    async_.reset();
}

void Scene_manager::begin_frame() {
    poll();
}

void Scene_manager::poll() {
    using namespace std::chrono_literals;
    // A zero wait only asks whether the worker has finished, so the frame is not held up.
    std::erase_if(retired_,
                  [](auto& s) { return s->result.wait_for(0s) == std::future_status::ready; });
    if (!async_ || async_->ready || !async_->result.valid()) return;
    if (async_->result.wait_for(0s) != std::future_status::ready) return;
    // get() empties the future, so the valid() test above keeps later polls from taking the result
    // twice.
    Scene_read r = async_->result.get();
    if (!r.ok()) {
        for (auto& e : r.errors) log_error(e.to_string());
        log_error("scene '" + async_->name + "' has errors; nothing was loaded");
        async_->failed = true;
        async_->manager = nullptr;
        async_.reset();
        return;
    }
    async_->data = r.scene;
    async_->ready = true;
    // Without permission the data stays in the state until activation_allowed queues it.
    if (async_->allow) queue({async_->data, async_->build_index, async_});
}

void Scene_manager::wait_for_background_work() {
    if (async_ && async_->result.valid()) async_->result.wait();
    // Collects the result in this same call instead of at the next begin_frame.
    poll();
}

void Scene_manager::activation_allowed(const detail::Async_load_state& state) {
    // Ignores a state that is no longer the current load, is still being read or is already built.
    if (async_.get() != &state || !state.ready || state.done) return;
    queue({async_->data, async_->build_index, async_});
}

void Scene_manager::queue(Pending p) {
    // There is room for one change only: of two loads queued before the swap, the later one wins.
    pending_ = std::move(p);
    engine().request_scene_change([this] { apply_pending(); });
}

void Scene_manager::apply_pending() {
    if (!pending_) return;
    // Emptied before the swap because building wakes the new objects, and one of them may request
    // another scene. Clearing pending_ afterwards would lose that request.
    Pending p = std::move(*pending_);
    pending_.reset();
    // A load held again stays in async_ with its data, so allowing it later queues it once more.
    if (p.async && (!p.async->allow || p.async->failed))
        return;  // held again before the frame ended
    replace_scenes(*p.data, p.index);
    if (p.async) {
        p.async->done = true;
        p.async->manager = nullptr;
        // An object woken by the build may have started a new asynchronous load, which must not be
        // dropped here.
        if (async_ == p.async) async_.reset();
    }
}

void Scene_manager::replace_scenes(const Scene_data& data, int index) {
    // Unloading first leaves the new scene as the first one loaded, which is what makes build set
    // it active.
    engine().unload_all_scenes();
    loader_->build(engine(), data, index);
}

}  // namespace platform
