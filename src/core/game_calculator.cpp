/*
 * Answers distance searches and line-of-sight questions about scene transforms. The six public
 * searches differ only in where the origin comes from and which axes count, and all run through
 * find_by_distance. Both obstacle tests run through obstacle_between and differ only in the layer
 * mask. Nothing is kept between calls, so each answer reflects the positions at that moment.
 */
#include "core/game_calculator.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace {

using platform::Transform;
using platform::Vec3;

enum class Plane { xyz, xy, xz };

// Drops an axis by setting it to zero in both points. From the origin to (3, 4, 12) the distance
// is 13 in xyz, 5 in xy and about 12.4 in xz.
float planar_distance(Vec3 a, Vec3 b, Plane plane) {
    switch (plane) {
        case Plane::xy:
            return platform::distance({a.x, a.y, 0}, {b.x, b.y, 0});
        case Plane::xz:
            return platform::distance({a.x, 0, a.z}, {b.x, 0, b.z});
        case Plane::xyz:
            break;
    }
    return platform::distance(a, b);
}

Transform* find_by_distance(Vec3 from, const std::vector<Transform*>& objects, bool nearest,
                            Plane plane) {
    Transform* best = nullptr;
    float best_distance = 0;
    for (Transform* t : objects) {
        if (!t) continue;
        // The first non-null entry seeds the search, because no single starting distance would
        // suit both nearest and farthest. Until then best_distance means nothing.
        if (!best) {
            best = t;
            best_distance = planar_distance(from, t->position(), plane);
            continue;
        }
        float d = planar_distance(from, t->position(), plane);
        // Strict comparisons keep the earlier entry on a tie; allowing equality would make the
        // result the last of equals.
        if (nearest ? d < best_distance : d > best_distance) {
            best = t;
            best_distance = d;
        }
    }
    return best;
}

bool obstacle_between(const Transform& from, const Transform& to, platform::Layer_mask mask) {
    // The physics world comes from the first object's engine, so both transforms need to belong to
    // that engine.
    auto& physics = from.object().engine().subsystem<platform::Physics_world>();
    return physics.line_cast(from.position(), to.position(), mask).has_value();
}

}  // namespace

// The main object is not filtered out: if it is in the list, it is its own nearest at distance 0.
Transform* Game_calculator::Find_by_distance_object_XYZ(
    const Transform& _main_object, const std::vector<Transform*>& _objects_array, bool _nearest) {
    return find_by_distance(_main_object.position(), _objects_array, _nearest, Plane::xyz);
}

Transform* Game_calculator::Find_by_distance_object_XYZ(
    Vec3 _main_point, const std::vector<Transform*>& _objects_array, bool _nearest) {
    return find_by_distance(_main_point, _objects_array, _nearest, Plane::xyz);
}

// Objects that differ only in z tie here, and the first of them in the list wins.
Transform* Game_calculator::Find_by_distance_object_XY(
    const Transform& _main_object, const std::vector<Transform*>& _objects_array, bool _nearest) {
    return find_by_distance(_main_object.position(), _objects_array, _nearest, Plane::xy);
}

Transform* Game_calculator::Find_by_distance_object_XY(
    Vec3 _main_point, const std::vector<Transform*>& _objects_array, bool _nearest) {
    return find_by_distance(_main_point, _objects_array, _nearest, Plane::xy);
}

Transform* Game_calculator::Find_by_distance_object_XZ(
    const Transform& _main_object, const std::vector<Transform*>& _objects_array, bool _nearest) {
    return find_by_distance(_main_object.position(), _objects_array, _nearest, Plane::xz);
}

// A target straight above or below the point counts as 0 away.
Transform* Game_calculator::Find_by_distance_object_XZ(
    Vec3 _main_point, const std::vector<Transform*>& _objects_array, bool _nearest) {
    return find_by_distance(_main_point, _objects_array, _nearest, Plane::xz);
}

bool Game_calculator::Checking_obstacles_between_two_objects(const Transform& _main_object,
                                                             const Transform& _target) {
    return obstacle_between(_main_object, _target, platform::k_default_query_layers);
}

bool Game_calculator::Checking_obstacles_between_two_objects(const Transform& _main_object,
                                                             const Transform& _target,
                                                             platform::Layer_mask _layer) {
    // Here `_layer` is a layer number despite its type, and becomes a mask with one bit: 3 gives
    // 8, and 35 wraps to 3 and gives 8 too. Passing a ready mask selects another layer, since 8
    // would mean layer 8.
    return obstacle_between(_main_object, _target, platform::Layer_mask{1} << (_layer % 32));
}

float Game_calculator::Integer_convert_to_percentage(float _value) {
    // Floating-point division keeps the fraction: 5 gives 0.05.
    return _value / 100;
}
