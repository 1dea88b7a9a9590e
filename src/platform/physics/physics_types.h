#pragma once
// Values that the physics part of the platform hands to game code: force modes, layer masks,
// contact reports and query hits. No physics-library type appears here.

#include <cstdint>
#include <vector>

#include "platform/math/vec.h"

namespace platform {

class Scene_object;
class Rigid_body;
class Collider;

// How Rigid_body::add_force reads its vector.
enum class Force_mode {
    force,            // newtons, spread over the next physics step: dv = F * step / mass
    impulse,          // newton-seconds, at once: dv = J / mass
    velocity_change,  // units per second, at once, whatever the mass
    acceleration,     // units per second squared over the next step: dv = a * step
};

// Bit i stands for layer i (0..31).
using Layer_mask = std::uint32_t;
inline constexpr int k_layer_count = 32;
// The layer that queries with the default mask pass through.
inline constexpr int k_ignore_queries_layer = 2;
inline constexpr Layer_mask k_all_layers = 0xffffffffu;
inline constexpr Layer_mask k_default_query_layers = ~(Layer_mask{1} << k_ignore_queries_layer);

// Whether a query reports trigger colliders.
enum class Query_triggers { use_global, collide, ignore };

// One point of a contact, seen from the object that receives the report.
struct Contact_point {
    Vec3 point;        // world position on the other collider's surface
    Vec3 normal;       // unit, pointing out of the other collider toward the receiver
    float separation;  // negative while the two overlap
};

// The other side of a collision that began in the last physics step. Pointers are valid for the
// call only.
struct Collision {
    Scene_object* object = nullptr;        // the other body's object, or the other collider's
    Rigid_body* rigid_body = nullptr;     // null when the other collider is static
    Collider* collider = nullptr;         // the other collider
    std::vector<Contact_point> contacts;  // at least one
    Vec3 relative_velocity;               // receiver's velocity minus the other's, before the step
};

// The first collider a line or ray meets. Pointers are valid until the next physics change.
struct Ray_hit {
    Vec3 point;
    Vec3 normal;         // unit, out of the hit surface
    float distance = 0;  // from the start of the line
    Collider* collider = nullptr;
    Rigid_body* rigid_body = nullptr;  // null for a static collider
};

}  // namespace platform
