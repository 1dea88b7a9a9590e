#pragma once
// Triangle meshes: the primitives built in code (cube, sphere, capsule, cylinder, plane, quad)
// and meshes made from vertex lists. Meshes are immutable once made and shared between
// renderers, so one mesh serves every thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vec.h"

namespace platform {

// An axis-aligned box given by its centre and half size.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    // True when `p` lies inside or on the box.
    bool contains(Vec3 p) const;
    // The smallest box holding both this box and `p`.
    void encapsulate(Vec3 p);
    static Bounds from_min_max(Vec3 min, Vec3 max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    constexpr bool operator==(const Bounds&) const = default;
};

// The primitives by kind, as scene data names them ("Cube", ...); None for no mesh or one that
// is not a primitive.
enum class Primitive { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class Mesh {
  public:
    // Triangles are index triples (a, b, c) whose cross(b - a, c - a) points to their front side.
    // `uvs` may be empty; otherwise it has one entry per vertex, like `normals`. Returns null and
    // fills `error` (when given) if the lists do not fit together or hold a non-finite value.
    static std::shared_ptr<const Mesh> make(std::string name, std::vector<Vec3> vertices,
                                            std::vector<Vec3> normals,
                                            std::vector<std::uint32_t> indices,
                                            std::vector<Vec2> uvs = {},
                                            std::string* error = nullptr);

    // The primitives, built once per process and then shared. All are centred on the origin:
    // cube of side 1; sphere of radius 0.5; capsule and cylinder along y, 2 high, radius 0.5;
    // plane of 10 by 10 in x and z facing +y; quad of 1 by 1 in x and y facing -z.
    static std::shared_ptr<const Mesh> cube();
    static std::shared_ptr<const Mesh> sphere();
    static std::shared_ptr<const Mesh> capsule();
    static std::shared_ptr<const Mesh> cylinder();
    static std::shared_ptr<const Mesh> plane();
    static std::shared_ptr<const Mesh> quad();
    // A primitive by its name ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"); null
    // for any other name.
    static std::shared_ptr<const Mesh> primitive(std::string_view name);
    // The names `primitive` accepts, in the order of the Primitive values after None.
    static const std::vector<std::string>& primitive_names();
    // The primitive of that kind; null for None.
    static std::shared_ptr<const Mesh> primitive(Primitive kind);
    // The kind of a shared primitive mesh; None for null and for every other mesh.
    static Primitive kind_of(const std::shared_ptr<const Mesh>& mesh);

    const std::string& name() const { return name_; }
    const std::vector<Vec3>& vertices() const { return vertices_; }
    // One unit normal per vertex.
    const std::vector<Vec3>& normals() const { return normals_; }
    // Texture coordinates, one per vertex, or empty.
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    size_t triangle_count() const { return indices_.size() / 3; }
    // Box around every vertex, in the mesh's own space; zero size for a mesh without vertices.
    const Bounds& bounds() const { return bounds_; }

  private:
    Mesh() = default;

    std::string name_;
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
};

}  // namespace platform
