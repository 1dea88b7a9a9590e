#pragma once
// The physics of one engine: a rigid-body world stepped once per fixed step, its settings,
// line casts, and the contact reports that reach the behaviours.
//
// Each fixed step: bodies moved from code and kinematic bodies take their transforms' poses,
// pending forces are applied, one simulation step of exactly the fixed step runs, drag is
// applied, dynamic bodies write their poses back (keeping their world pose under a moving
// parent), and then the contact reports go out to the components of both objects in a fixed
// order: collision enter once when two solid colliders begin to touch (a contact broken for
// less than 0.05 s that touches again is the same contact), trigger enter when a collider
// begins to overlap a trigger, trigger stay every later step of the overlap and trigger exit
// at the first step without it. A collider that leaves the world (disabled, destroyed, its
// object deactivated or switched to or from trigger) drops its contacts without reports, and
// no report is made for a component or object whose destruction is pending.
//
// Made on first use by the first body or collider (Engine::subsystem<Physics_world>()).

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/physics/physics_types.h"
#include "platform/scene/engine.h"

namespace platform {

namespace detail {
class World_impl;
}

class Physics_world : public Subsystem {
  public:
    explicit Physics_world(Engine& engine);
    ~Physics_world() override;

    void fixed_step(float step) override;
    void component_destroyed(Component& c) override;
    void scenes_unloading() override;

    // World units per second squared; (0, -9.81, 0) at first.
    Vec3 gravity() const;
    void set_gravity(Vec3 g);

    // Whether queries that do not say otherwise report trigger colliders (true at first).
    bool queries_hit_triggers() const;
    void set_queries_hit_triggers(bool on);

    // Whether objects on layers a and b (0..31) collide and report contacts; all pairs do at
    // first. Bad layer numbers are refused with a warning.
    bool layers_collide(int a, int b) const;
    void set_layers_collide(int a, int b, bool on);

    // Constraint solver iterations per step (10 at first); more gives stiffer joints.
    int solver_iterations() const;
    void set_solver_iterations(int n);

    // The first collider on the segment from `from` to `to` whose object's layer is in `mask`,
    // or nothing.
    std::optional<Ray_hit> line_cast(Vec3 from, Vec3 to, Layer_mask mask = k_default_query_layers,
                                     Query_triggers triggers = Query_triggers::use_global);
    // The same along `direction` (need not be unit length) for at most `max_distance`.
    std::optional<Ray_hit> ray_cast(Vec3 origin, Vec3 direction, float max_distance,
                                    Layer_mask mask = k_default_query_layers,
                                    Query_triggers triggers = Query_triggers::use_global);

    // A hash of every body's position, rotation and velocities, in the order the bodies entered
    // the world: equal hashes mean equal states, bit for bit.
    std::uint64_t pose_hash() const;
    // Bodies and colliders now in the world.
    size_t body_count() const;
    size_t collider_count() const;
    // Objects in Bullet's world: a body's, and one for each static or trigger collider (a
    // kinematic body of triggers alone has none of its own).
    size_t bullet_object_count() const;
    // Physics steps run so far.
    long long steps() const;
    // Wall seconds spent inside Bullet's own step so far; the rest of fixed_step is the engine's
    // work around it (transform sync, contact reports).
    double bullet_step_seconds() const;

    detail::World_impl& impl() { return *impl_; }

  private:
    std::unique_ptr<detail::World_impl> impl_;
};

}  // namespace platform
