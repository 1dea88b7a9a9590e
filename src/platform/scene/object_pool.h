#pragma once
// Copies of templates that are used again instead of made anew (hit marks, bullets): spawning
// takes a despawned copy of the same template when there is one; despawning deactivates a copy
// and keeps it. Reach it as engine.subsystem<Object_pool>().

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/ref.h"
#include "platform/scene/template_ref.h"

namespace platform {

class Object_pool : public Subsystem {
  public:
    explicit Object_pool(Engine& engine) : Subsystem(engine) {}

    // An active copy of the template at the given world pose without a parent: a despawned copy
    // of the same template when one is kept (its components are not created or started again,
    // only enabled), else a new one made by engine.instantiate in the active scene. Null when no
    // copy can be made (the engine logs why). The pointer is for this call only.
    Scene_object* spawn(const Template_ref& prefab, Vec3 position, Quat rotation);
    // The same for an object of a loaded scene used as the template.
    Scene_object* spawn(const Scene_object& prefab, Vec3 position, Quat rotation);
    // Takes `object` out of play at once: a copy made by this pool is deactivated and kept for
    // reuse (a second despawn does nothing); any other object is destroyed at the end of the
    // frame, and so is a copy whose template is gone.
    void despawn(Scene_object& object);

    // True when `object` is a live copy made by this pool, in play or kept.
    bool owns(const Scene_object& object) const;
    // Despawned copies of the template kept for reuse.
    size_t kept_count(const Template_ref& prefab) const;
    size_t kept_count(const Scene_object& prefab) const;

  private:
    // A template as the pool tells them apart: by address, while it lives.
    struct Prefab {
        const void* key = nullptr;
        Ref<const Scene_object> object;
        std::weak_ptr<const Template_source> source;
        bool alive() const;
    };
    struct Copy {
        Ref<Scene_object> object;
        Prefab prefab;
        bool kept = false;
    };
    struct Kept {
        Prefab prefab;
        std::vector<Ref<Scene_object>> copies;
    };
    template <class Make>
    Scene_object* spawn(const Prefab& prefab, Vec3 position, Quat rotation, Make make);
    Kept& kept_for(const Prefab& prefab);
    size_t kept_count(const void* key) const;
    void forget_dead_copies();

    std::unordered_map<const Scene_object*, Copy> copies_;
    std::unordered_map<const void*, Kept> kept_;
    size_t prune_at_ = 64;
};

}  // namespace platform
