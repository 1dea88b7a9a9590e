#pragma once
// Position, rotation and scale of a scene object relative to its parent.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/vec.h"

namespace platform {

class Scene_object;

class Transform {
public:
    explicit Transform(Scene_object& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Scene_object& object() const { return *owner_; }

    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p);
    void set_local_rotation(Quat q);
    void set_local_scale(Vec3 s);
    // Local Euler angles in degrees (z, then x, then y), each read back in [0, 360).
    Vec3 local_euler_angles() const { return local_rotation_.euler_angles(); }
    void set_local_euler_angles(Vec3 deg) { set_local_rotation(Quat::euler(deg)); }

    Vec3 position() const;
    Quat rotation() const;
    // World scale along the object's own axes (product of the local scales up the chain).
    Vec3 lossy_scale() const;
    void set_position(Vec3 p);
    void set_rotation(Quat q);
    // World Euler angles in degrees, each in [0, 360).
    Vec3 euler_angles() const { return rotation().euler_angles(); }
    void set_euler_angles(Vec3 deg) { set_rotation(Quat::euler(deg)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    // Local point to world and back, with scale.
    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    Vec3 transform_direction(Vec3 local) const { return rotation() * local; }

    void translate(Vec3 world_delta) { set_position(position() + world_delta); }
    void rotate(Vec3 local_euler_deg) { set_local_rotation(local_rotation_ * Quat::euler(local_euler_deg)); }

    // The parent, or null for a root object.
    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (null: make it a root of its scene). With keep_world the
    // world pose stays; otherwise the local values stay.
    void set_parent(Transform* parent, bool keep_world = true);
    const std::vector<Transform*>& children() const { return children_; }
    size_t child_count() const { return children_.size(); }
    Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // A direct child with this name (inactive ones included), or null.
    Transform* find(std::string_view name) const;
    bool is_child_of(const Transform& ancestor) const;

    // Bumped on every change made through this transform's own setters (not an ancestor's);
    // physics uses it to notice a body moved from code.
    unsigned revision() const { return revision_; }
    // Bumped whenever any transform's revision is, on this thread (each engine runs on one):
    // unchanged, nothing has moved, and physics need not walk its bodies to find out.
    static std::uint64_t changes_on_this_thread();

private:
    friend class Scene_object;
    friend class Engine;

    Scene_object* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 local_position_{};
    Quat local_rotation_{};
    Vec3 local_scale_{1, 1, 1};
    unsigned revision_ = 0;
    void changed();
};

}  // namespace platform
