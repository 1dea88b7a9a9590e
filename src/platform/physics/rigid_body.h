#pragma once
// A body moved by the physics step. Its colliders are the enabled Collider components on its
// object and on descendants that have no Rigid_body of their own; they collide on the layer of
// the body's object (queries test each collider's own object's layer). Its centre of mass is
// its object's origin. A disabled or inactive body is out of the simulation.

#include "platform/physics/physics_types.h"
#include "platform/scene/component.h"

namespace platform {

class Physics_world;
namespace detail {
struct Body_entry;
class World_impl;
}  // namespace detail

class Rigid_body : public Component {
  public:
    Rigid_body() = default;
    ~Rigid_body() override;

    // Kilograms; values at or below zero are refused with a warning.
    float mass() const { return mass_; }
    void set_mass(float kg);

    // World units per second. Setting it on a kinematic body does nothing (it moves with its
    // transform, and reads back the velocity of that motion).
    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    // Radians per second about world axes; kinematic bodies as for velocity.
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 w);

    // Pushes the body's centre of mass (see Force_mode); ignored on kinematic and on disabled
    // bodies. Forces and accelerations add up until the next physics step.
    void add_force(Vec3 v, Force_mode mode = Force_mode::force);
    // The summed force mode pushes that the next physics step will apply, in newtons.
    Vec3 pending_force() const { return pending_force_; }

    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool on);
    // A kinematic body follows its transform and pushes dynamic bodies out of its way. Turning
    // it dynamic starts it at rest.
    bool is_kinematic() const { return kinematic_; }
    void set_kinematic(bool on);

    // Per second, >= 0. After each step v <- v / (1 + drag * step), and likewise the angular
    // velocity with angular_drag.
    float drag() const { return drag_; }
    void set_drag(float d);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float d);

    // Continuous collision detection: sweeps the body between steps so that a fast body does
    // not pass through thin colliders.
    bool continuous() const { return continuous_; }
    void set_continuous(bool on);

    // With self collision off, the body does not collide with the other bodies of its hierarchy
    // (under the same root object) that have it off too: the limbs of a rag-doll pass through
    // each other instead of wedging. The hierarchy is read when the body enters the world.
    bool self_collision() const { return self_collision_; }
    void set_self_collision(bool on);

    // A body at rest long enough stops being simulated until something touches or moves it.
    bool is_sleeping() const;
    void wake_up();

    // True while the body takes part in the simulation.
    bool in_world() const { return entry_ != nullptr; }

    void on_enable() override;
    void on_disable() override;

  private:
    friend class detail::World_impl;
    detail::Body_entry* entry_ = nullptr;
    Physics_world* world_ = nullptr;
    float mass_ = 1;
    float drag_ = 0;
    float angular_drag_ = 0.05f;
    bool use_gravity_ = true;
    bool kinematic_ = false;
    bool continuous_ = false;
    bool self_collision_ = true;
    Vec3 velocity_;          // kept while out of the world
    Vec3 angular_velocity_;  // kept while out of the world
    Vec3 pending_force_;
};

}  // namespace platform
