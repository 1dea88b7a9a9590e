#pragma once
// Collision shapes. A collider moves with the nearest enabled Rigid_body on its object or its
// ancestors; without one it is static. A trigger collider reports overlaps (trigger enter, stay,
// exit) and stops nothing. Sizes are in the object's local units: the object's scale, read
// when the collider is enabled or changed, scales the shape.

#include <cstdint>
#include <vector>

#include "platform/physics/physics_types.h"
#include "platform/scene/component.h"

namespace platform {

class Physics_world;
namespace detail {
struct Collider_entry;
class World_impl;
}  // namespace detail

class Collider : public Component {
  public:
    enum class Kind { box, sphere, capsule, mesh };

    ~Collider() override;

    virtual Kind kind() const = 0;

    bool is_trigger() const { return trigger_; }
    void set_trigger(bool on);
    // Offset of the shape from the object's origin, in local units.
    Vec3 center() const { return center_; }
    void set_center(Vec3 c);

    // The body this collider moves with, or null when it is static or out of the world.
    Rigid_body* attached_rigid_body() const;
    // True while the collider takes part in the simulation.
    bool in_world() const { return entry_ != nullptr; }

    void on_enable() override;
    void on_disable() override;

  protected:
    // Rebuilds the shape after a size change.
    void shape_changed();

  private:
    friend class detail::World_impl;
    detail::Collider_entry* entry_ = nullptr;
    Physics_world* world_ = nullptr;
    bool trigger_ = false;
    Vec3 center_;
};

// A box of `size` (full edge lengths).
class Box_collider : public Collider {
  public:
    Kind kind() const override { return Kind::box; }
    Vec3 size() const { return size_; }
    void set_size(Vec3 s);

  private:
    Vec3 size_{1, 1, 1};
};

class Sphere_collider : public Collider {
  public:
    Kind kind() const override { return Kind::sphere; }
    float radius() const { return radius_; }
    void set_radius(float r);

  private:
    float radius_ = 0.5f;
};

// A capsule along one local axis (0 = x, 1 = y, 2 = z); `height` is the whole length, caps
// included, and never less than twice the radius.
class Capsule_collider : public Collider {
  public:
    Kind kind() const override { return Kind::capsule; }
    float radius() const { return radius_; }
    void set_radius(float r);
    float height() const { return height_; }
    void set_height(float h);
    int direction() const { return direction_; }
    void set_direction(int axis);

  private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

// A triangle mesh for static scenery (and kinematic bodies). On a dynamic body it is left out
// of the body's shape with a warning.
class Mesh_collider : public Collider {
  public:
    Kind kind() const override { return Kind::mesh; }
    // `indices` holds three vertex numbers per triangle (a last partial triangle is ignored); an
    // index beyond the vertices leaves the mesh out with an error.
    void set_mesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    void set_vertices(std::vector<Vec3> vertices);
    void set_indices(std::vector<std::uint32_t> indices);

  private:
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace platform
