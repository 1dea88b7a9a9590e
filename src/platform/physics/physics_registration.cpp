/*
 * Describes the physics components to the type registry, so that scene data can reach their fields
 * by name. Bodies, colliders and joints are registered with getters and setters, so a value from a
 * scene meets the same checks and world updates as one set from code. Physics_settings is
 * registered by plain members instead, because its on_create hands them to the world together.
 */
#include "platform/physics/physics_registration.h"

#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/type_registry.h"

namespace platform {
namespace {

// A template because each concrete collider has its own Type_builder<T>, while the accessors
// belong to the shared base class.
template <class T>
void add_collider_fields(Type_builder<T>& b) {
    b.property("is_trigger", &Collider::is_trigger, &Collider::set_trigger)
        .property("center", &Collider::center, &Collider::set_center);
}

template <class T>
void add_joint_fields(Type_builder<T>& b) {
    // The registry sees the link as a Ref, while the accessors use a raw pointer, so the two
    // lambdas convert between them. An empty Ref gives null, which joins the body to the world.
    b.property(
         "connected_body", [](const Joint& j) { return Ref<Rigid_body>(j.connected_body()); },
         [](Joint& j, Ref<Rigid_body> body) { j.set_connected_body(body.get()); })
        .property("anchor", &Joint::anchor, &Joint::set_anchor)
        .property("axis", &Joint::axis, &Joint::set_axis)
        .property("secondary_axis", &Joint::secondary_axis, &Joint::set_secondary_axis)
        .property("enable_collision", &Joint::enable_collision, &Joint::set_enable_collision);
}

}  // namespace

// The strings are the names by which types and fields are found, so renaming one cuts off scene
// data that uses the old name.
void register_physics_types(Type_registry& registry) {
    registry.add<Rigid_body>("Rigid_body")
        .property("mass", &Rigid_body::mass, &Rigid_body::set_mass)
        .property("use_gravity", &Rigid_body::use_gravity, &Rigid_body::set_use_gravity)
        .property("is_kinematic", &Rigid_body::is_kinematic, &Rigid_body::set_kinematic)
        .property("velocity", &Rigid_body::velocity, &Rigid_body::set_velocity)
        .property("angular_velocity", &Rigid_body::angular_velocity,
                  &Rigid_body::set_angular_velocity)
        .property("drag", &Rigid_body::drag, &Rigid_body::set_drag)
        .property("angular_drag", &Rigid_body::angular_drag, &Rigid_body::set_angular_drag)
        .property("continuous", &Rigid_body::continuous, &Rigid_body::set_continuous)
        .property("self_collision", &Rigid_body::self_collision, &Rigid_body::set_self_collision);

    // The builder is kept in a variable because add_collider_fields takes it by non-const
    // reference, which a temporary cannot bind to.
    auto box = registry.add<Box_collider>("Box_collider");
    add_collider_fields(box);
    box.property("size", &Box_collider::size, &Box_collider::set_size);

    auto sphere = registry.add<Sphere_collider>("Sphere_collider");
    add_collider_fields(sphere);
    sphere.property("radius", &Sphere_collider::radius, &Sphere_collider::set_radius);

    auto capsule = registry.add<Capsule_collider>("Capsule_collider");
    add_collider_fields(capsule);
    capsule.property("radius", &Capsule_collider::radius, &Capsule_collider::set_radius)
        .property("height", &Capsule_collider::height, &Capsule_collider::set_height)
        .property("direction", &Capsule_collider::direction, &Capsule_collider::set_direction);

    auto mesh = registry.add<Mesh_collider>("Mesh_collider");
    add_collider_fields(mesh);
    // Vertices and indices are separate properties and so do not go through set_mesh. On a
    // collider already in the world each reports its own change, and between the two the shape has
    // one new array and one old.
    mesh.property("vertices", &Mesh_collider::vertices, &Mesh_collider::set_vertices)
        .property(
            "indices",
            [](const Mesh_collider& m) {
                // Copies into the registry's element type. An index above INT_MAX comes out
                // negative: UINT32_MAX reads back as -1, which the setter below maps to UINT32_MAX
                // again.
                return std::vector<int>(m.indices().begin(), m.indices().end());
            },
            [](Mesh_collider& m, std::vector<int> indices) {
                std::vector<std::uint32_t> out;
                out.reserve(indices.size());
                // A negative index can name no vertex: it becomes one that is out of range.
                for (int i : indices)
                    out.push_back(i < 0 ? UINT32_MAX : static_cast<std::uint32_t>(i));
                // The list keeps its length, so later triangles stay aligned: {0, 1, -7} is stored
                // as 0, 1, 4294967295. Dropping the bad entry would shift every index after it
                // into the wrong corner.
                m.set_indices(std::move(out));
            });

    auto hinge = registry.add<Hinge_joint>("Hinge_joint");
    add_joint_fields(hinge);
    // The limits arrive one at a time, so a pair such as 60..90 is crossed for a moment against
    // the default upper limit of 45.
    hinge.property("lower_limit", &Hinge_joint::lower_limit, &Hinge_joint::set_lower_limit)
        .property("upper_limit", &Hinge_joint::upper_limit, &Hinge_joint::set_upper_limit);

    auto cone = registry.add<Cone_twist_joint>("Cone_twist_joint");
    add_joint_fields(cone);
    // These setters clamp, so a property can read back other than it was written: -10 becomes 0.
    cone.property("swing_limit_1", &Cone_twist_joint::swing_limit_1,
                  &Cone_twist_joint::set_swing_limit_1)
        .property("swing_limit_2", &Cone_twist_joint::swing_limit_2,
                  &Cone_twist_joint::set_swing_limit_2)
        .property("twist_limit", &Cone_twist_joint::twist_limit,
                  &Cone_twist_joint::set_twist_limit);

    // These members have no setters, so writing one after on_create has run does not by itself
    // reach the world.
    registry.add<Physics_settings>("Physics_settings")
        .field("gravity", &Physics_settings::gravity)
        .field("queries_hit_triggers", &Physics_settings::queries_hit_triggers)
        .field("solver_iterations", &Physics_settings::solver_iterations)
        .field("layers_not_colliding", &Physics_settings::layers_not_colliding);
}

}  // namespace platform
