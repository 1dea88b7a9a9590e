#pragma once
// Copies of templates that are used again instead of made anew (hit marks, bullets): spawning
// takes a despawned copy of the same template when there is one; despawning deactivates a copy
// and keeps it. Reach it as engine.subsystem<Object_pool>().

#include <unordered_map>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/ref.h"

namespace platform {

class Object_pool : public Subsystem {
public:
    explicit Object_pool(Engine& engine) : Subsystem(engine) {}

    // An active copy of `prefab` at the given world pose without a parent: a despawned copy of
    // the same template when one is kept (its components are not created or started again, only
    // enabled), else a new one made by engine.instantiate in the active scene. Null when no copy
    // can be made (the engine logs why). The pointer is for this call only.
    SceneObject* spawn(const SceneObject& prefab, Vec3 position, Quat rotation);
    // Takes `object` out of play at once: a copy made by this pool is deactivated and kept for
    // reuse (a second despawn does nothing); any other object is destroyed at the end of the frame.
    void despawn(SceneObject& object);

    // True when `object` is a live copy made by this pool, in play or kept.
    bool owns(const SceneObject& object) const;
    // Despawned copies of `prefab` kept for reuse.
    size_t kept_count(const SceneObject& prefab) const;

private:
    struct Copy {
        Ref<SceneObject> object;
        Ref<const SceneObject> prefab;  // empty once the template is destroyed
        bool kept = false;
    };
    struct Kept {
        Ref<const SceneObject> prefab;  // tells a destroyed template from a new one at its address
        std::vector<Ref<SceneObject>> copies;
    };
    Kept& kept_for(const SceneObject& prefab);
    void forget_dead_copies();

    std::unordered_map<const SceneObject*, Copy> copies_;
    std::unordered_map<const SceneObject*, Kept> kept_;
    size_t prune_at_ = 64;
};

}  // namespace platform
