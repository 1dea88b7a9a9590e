#pragma once
// Copies of live object trees through the type registry (the engine's copier): coin labels,
// bullets and hit marks are made this way.

namespace platform {

class Engine;
class Scene;
class Scene_object;
class Transform;
class Type_registry;

// Copies `source` with its children and registered components into `scene` (under `parent`,
// or as a root): every field is read from the original and written to the copy. References to
// objects and components inside the copied tree point at their copies; references outside it
// are kept. Components of unregistered classes are left out with a warning. The copy is not
// awake yet (Engine::instantiate places and wakes it).
Scene_object* copy_object_tree(const Type_registry& registry, const Scene_object& source,
                              Scene& scene, Transform* parent);

// Makes copy_object_tree the engine's copier; `registry` must outlive the engine's use of it.
void install_copier(Engine& engine, const Type_registry& registry);

}  // namespace platform
