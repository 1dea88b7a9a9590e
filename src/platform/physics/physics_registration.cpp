/*
 * Describes the rigid body, the colliders, the joints and the world settings to the type registry,
 * each under a name with help texts. The components keep their state private, so their values pass
 * through getters and setters, while Physics_settings has public members and is registered by
 * member pointer. Two templates add what the colliders share and what the joints share; each
 * concrete type calls its template first and then adds its own properties to the same builder.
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

// Takes the builder of the concrete type, since Collider itself is abstract and is not registered.
// The accessors belong to the base class, so one list serves the box, sphere, capsule and mesh; a
// property added here appears on all four.
template <class T>
void add_collider_fields(Type_builder<T>& b) {
    b.property("is_trigger", &Collider::is_trigger, &Collider::set_trigger,
               "a trigger reports what enters it and stops nothing")
        .property("center", &Collider::center, &Collider::set_center,
                  "offset of the shape from the object's origin, in local units");
}

// The joint counterpart of add_collider_fields, used for the hinge and the cone-twist joint.
// Limits are left to the callers because the two kinds have different ones.
template <class T>
void add_joint_fields(Type_builder<T>& b) {
    // The body is exchanged as a Ref, while the joint's accessors use a raw pointer, so the
    // lambdas convert both ways. An empty Ref turns into null, which set_connected_body takes as
    // the world. On a linked joint, writing the body, the anchor or an axis takes a new rest pose
    // from where the bodies are at that moment, so such writes are not neutral once the bodies
    // have moved.
    b.property(
         "connected_body", [](const Joint& j) { return Ref<Rigid_body>(j.connected_body()); },
         [](Joint& j, Ref<Rigid_body> body) { j.set_connected_body(body.get()); },
         "the other body of the joint; absent: the joint holds the body to the world")
        .property("anchor", &Joint::anchor, &Joint::set_anchor,
                  "local point of this object about which the bodies turn")
        .property("axis", &Joint::axis, &Joint::set_axis,
                  "local main axis: the hinge axis, or the twist axis of a cone-twist joint")
        .property("secondary_axis", &Joint::secondary_axis, &Joint::set_secondary_axis,
                  "local axis perpendicular to axis that fixes the joint's frame about it")
        .property("enable_collision", &Joint::enable_collision, &Joint::set_enable_collision,
                  "whether the two joined bodies collide with each other");
}

}  // namespace

void register_physics_types(Type_registry& registry) {
    // Drag divides the speed rather than subtracting from it, so a large value slows a body
    // without ever turning it round: with drag 1 and a step of 0.02 s, 10 units per second becomes
    // 10 / 1.02, about 9.8.
    registry.add<Rigid_body>("Rigid_body")
        .about("A body moved by the physics step")
        .property("mass", &Rigid_body::mass, &Rigid_body::set_mass, "in kilograms, above 0")
        .property("use_gravity", &Rigid_body::use_gravity, &Rigid_body::set_use_gravity,
                  "whether gravity pulls the body")
        .property("is_kinematic", &Rigid_body::is_kinematic, &Rigid_body::set_kinematic,
                  "a kinematic body follows its transform and pushes dynamic bodies out of its way")
        .property("velocity", &Rigid_body::velocity, &Rigid_body::set_velocity,
                  "world units per second (a kinematic body moves with its transform instead)")
        .property("angular_velocity", &Rigid_body::angular_velocity,
                  &Rigid_body::set_angular_velocity, "radians per second about the world axes")
        .property("drag", &Rigid_body::drag, &Rigid_body::set_drag,
                  "per second, 0 or more: each step v becomes v / (1 + drag x step)")
        .property("angular_drag", &Rigid_body::angular_drag, &Rigid_body::set_angular_drag,
                  "per second, as drag, for the turning")
        .property("continuous", &Rigid_body::continuous, &Rigid_body::set_continuous,
                  "continuous collision detection, so that a fast body does not pass through thin "
                  "colliders")
        .property("self_collision", &Rigid_body::self_collision, &Rigid_body::set_self_collision,
                  "off: the body passes through the other bodies of its hierarchy that have it off "
                  "too (a rag-doll's limbs)");

    // The builder is kept in a variable so that the shared helper, which takes it by reference,
    // and the box's own property can both add to it. The other shapes and the joints follow the
    // same pattern.
    auto box = registry.add<Box_collider>("Box_collider")
                   .about("A box of size (full edge lengths) around its centre");
    add_collider_fields(box);
    // Full lengths, not half extents: a size of 2 along x reaches 1 unit to each side of the
    // centre, before the object's scale.
    box.property("size", &Box_collider::size, &Box_collider::set_size,
                 "full extents of the box, in local units");

    auto sphere = registry.add<Sphere_collider>("Sphere_collider")
                      .about("A sphere of radius around its centre");
    add_collider_fields(sphere);
    // Half the width, unlike the box's size: the default radius of 0.5 just fits inside the
    // default box of 1 x 1 x 1.
    sphere.property("radius", &Sphere_collider::radius, &Sphere_collider::set_radius,
                    "in local units");

    auto capsule =
        registry.add<Capsule_collider>("Capsule_collider").about("A capsule along one local axis");
    add_collider_fields(capsule);
    // Radius and height depend on each other, because the height includes both caps. The defaults,
    // radius 0.5 and height 2, leave a straight middle of 1; a height below twice the radius
    // counts as twice the radius, which makes the shape a sphere.
    capsule
        .property("radius", &Capsule_collider::radius, &Capsule_collider::set_radius,
                  "of the rounded ends and the body, in local units")
        .property("height", &Capsule_collider::height, &Capsule_collider::set_height,
                  "end to end, rounded ends included, in local units")
        .property("direction", &Capsule_collider::direction, &Capsule_collider::set_direction,
                  "the local axis along its length: 0 x, 1 y, 2 z");

    auto mesh = registry.add<Mesh_collider>("Mesh_collider")
                    .about("A triangle mesh for static scenery (and kinematic bodies)");
    add_collider_fields(mesh);
    // Vertices and indices are written by separate calls, so between the two the indices may name
    // vertices that the mesh does not have. Code that replaces both at once can use set_mesh
    // instead.
    mesh.property("vertices", &Mesh_collider::vertices, &Mesh_collider::set_vertices,
                  "the mesh's corners, in local units")
        .property(
            "indices",
            [](const Mesh_collider& m) {
                // Copies the unsigned indices into signed ones. An index stored as UINT32_MAX
                // reads back as -1, so a list written with -5 comes back with -1 in that place.
                return std::vector<int>(m.indices().begin(), m.indices().end());
            },
            [](Mesh_collider& m, std::vector<int> indices) {
                std::vector<std::uint32_t> out;
                out.reserve(indices.size());
                // A negative index can name no vertex: it becomes one that is out of range.
                for (int i : indices)
                    out.push_back(i < 0 ? UINT32_MAX : static_cast<std::uint32_t>(i));
                // Hands the converted list over without another copy. Its length is not checked
                // here: of 7 indices, the first 6 make two triangles and the last is ignored.
                m.set_indices(std::move(out));
            },
            "triangles: three indices into vertices each, either winding");

    auto hinge = registry.add<Hinge_joint>("Hinge_joint")
                     .about("Turns about axis between two limits, in degrees from the rest pose");
    add_joint_fields(hinge);
    // The limits are written one at a time, and the order does not matter because a lower limit
    // above the upper one is read the other way round. Going from -45..45 to 60..90 by the lower
    // limit first passes through 45..60.
    hinge
        .property("lower_limit", &Hinge_joint::lower_limit, &Hinge_joint::set_lower_limit,
                  "lowest angle about the axis, in degrees")
        .property("upper_limit", &Hinge_joint::upper_limit, &Hinge_joint::set_upper_limit,
                  "highest angle about the axis, in degrees");

    auto cone = registry.add<Cone_twist_joint>("Cone_twist_joint")
                    .about("Swings within an elliptic cone around axis and twists about it");
    add_joint_fields(cone);
    // Each limit is counted from the rest pose to one side, so a swing limit of 30 allows 60
    // degrees from end to end. Negative values count as 0, which leaves no movement about that
    // axis.
    cone.property("swing_limit_1", &Cone_twist_joint::swing_limit_1,
                  &Cone_twist_joint::set_swing_limit_1,
                  "half-angle of the swing cone about the secondary axis, in degrees")
        .property("swing_limit_2", &Cone_twist_joint::swing_limit_2,
                  &Cone_twist_joint::set_swing_limit_2,
                  "half-angle of the swing cone about the third axis, in degrees")
        .property("twist_limit", &Cone_twist_joint::twist_limit, &Cone_twist_joint::set_twist_limit,
                  "turn allowed each way about the main axis, in degrees");

    // Writing one of these fields changes only the component's member, with no setter to pass it
    // on. The values reach the physics world when the component is created, so they need to be in
    // place by then. Each entry of layers_not_colliding holds one pair in a Vec2: (8, 9) lets
    // layers 8 and 9 pass through each other.
    registry.add<Physics_settings>("Physics_settings")
        .about("The physics world's settings as scene data")
        .field("gravity", &Physics_settings::gravity, "world units per second squared")
        .field("queries_hit_triggers", &Physics_settings::queries_hit_triggers,
               "whether line casts report trigger colliders unless they say otherwise")
        .field("solver_iterations", &Physics_settings::solver_iterations,
               "constraint solver iterations per step, at least 1 (more: stiffer joints)")
        .field("layers_not_colliding", &Physics_settings::layers_not_colliding,
               "pairs of layers (0 to 31) whose objects pass through each other");
}

}  // namespace platform
