/*
 * Builds the primitive meshes as triangle lists and checks the lists that any mesh is made from.
 * Each build function fills a Builder through the shape helpers, and its finish hands the lists to
 * Mesh::make, which validates them, computes the box and normalises the normals. Mesh::primitive
 * by name builds on first request and keeps the result in a cache behind a mutex. The other
 * primitive lookups go through it, so a primitive can be recognised by its pointer. The helpers
 * must keep the winding rule that a triangle's cross product points to its front.
 */
#include "platform/render/mesh.h"

#include <cmath>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

constexpr int k_segments = 24;  // around the y axis
constexpr int k_rings = 16;     // from pole to pole; even, so capsules split at the equator

struct Builder {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;

    // Returns the new vertex's index. Adding to all three lists at once keeps them the same
    // length, as Mesh::make requires.
    std::uint32_t add(Vec3 p, Vec3 n, Vec2 uv) {
        vertices.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // Skips triangles of no area (the poles of a sphere), which drawing would waste.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // The squared length of the cross product is the square of twice the area, so the limit is
        // an area of about 5e-8. The vertices stay in the lists; only the indices are left out.
        if (cross(vertices[b] - vertices[a], vertices[c] - vertices[a]).sqr_length() < 1e-14f)
            return;
        indices.insert(indices.end(), {a, b, c});
    }
    // Joins consecutive rows of `k_segments + 1` vertices each (the seam vertex repeated), rows
    // running from top to bottom and each row turning from +x toward +z.
    void join_rows(std::uint32_t first, int rows) {
        const std::uint32_t width = k_segments + 1;
        for (int r = 0; r + 1 < rows; ++r) {
            for (std::uint32_t j = 0; j < k_segments; ++j) {
                // a and d lie on the upper row, b and c below them. With first = 0, the first cell
                // has a = 0, b = 25, c = 26, d = 1, giving triangles (0, 26, 25) and (0, 1, 26),
                // both facing away from the axis.
                std::uint32_t a = first + static_cast<std::uint32_t>(r) * width + j;
                std::uint32_t b = a + width, c = b + 1, d = a + 1;
                triangle(a, c, b);
                triangle(a, d, c);
            }
        }
    }
    // One row around the y axis at height y with radius `radius`; normals from `normal_at`.
    template <class Normal>
    void ring(float y, float radius, float v, Normal normal_at) {
        // Runs one past the last segment: the extra vertex repeats the first position with u = 1
        // instead of 0, so the texture does not run backwards across the last segment.
        for (int j = 0; j <= k_segments; ++j) {
            float theta = 2.0f * k_pi * static_cast<float>(j) / k_segments;
            Vec3 dir{std::cos(theta), 0, std::sin(theta)};
            add({dir.x * radius, y, dir.z * radius}, normal_at(dir),
                {static_cast<float>(j) / k_segments, v});
        }
    }
    // Moves the lists out, so the Builder is spent afterwards.
    std::shared_ptr<const Mesh> finish(const char* name) {
        return Mesh::make(name, std::move(vertices), std::move(normals), std::move(indices),
                          std::move(uvs));
    }
};

// Rows of a sphere of radius r from pole to pole; rows of the upper half are raised by
// `half_gap` and those of the lower half lowered by it, the equator row given to both halves.
void sphere_rows(Builder& b, float r, float half_gap) {
    // Rows are joined relative to this index, so the builder may already hold other vertices.
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    int rows = 0;
    auto add_row = [&](int i, float offset) {
        float phi = k_pi * static_cast<float>(i) / k_rings;
        float y = std::cos(phi), s = std::sin(phi);
        // The sine of a rounded pi is not quite zero. With s = 0 all vertices of a pole row
        // coincide, and triangle drops the empty triangles there.
        if (i == 0 || i == k_rings) s = 0;  // exact poles
        // The normal (dir * s, y) already has unit length, as sine and cosine of the same angle,
        // and ignores the offset because raising a half does not turn it.
        b.ring(y * r + offset, s * r, static_cast<float>(i) / k_rings, [&](Vec3 dir) {
            return Vec3{dir.x * s, y, dir.z * s};
        });
        ++rows;
    };
    for (int i = 0; i <= k_rings / 2; ++i) add_row(i, half_gap);
    // Without a gap the equator is added once, for 17 rows. With one it is added again at the
    // lower height, for 18 rows, and joining the two equator rows makes a capsule's straight side.
    // For r = 0.5 and half_gap = 0.5 the equators lie at y = 0.5 and -0.5 and the poles at 1 and
    // -1.
    for (int i = k_rings / 2 + (half_gap == 0 ? 1 : 0); i <= k_rings; ++i) add_row(i, -half_gap);
    b.join_rows(first, rows);
}

// A flat disc of radius r at height y facing +y (up) or -y.
void disc(Builder& b, float y, float r, bool up) {
    Vec3 n{0, up ? 1.0f : -1.0f, 0};
    std::uint32_t centre = b.add({0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t rim = static_cast<std::uint32_t>(b.vertices.size());
    // The texture coordinates written here are placeholders, replaced by the last loop.
    b.ring(y, r, 0, [&](Vec3) { return n; });
    for (std::uint32_t j = 0; j < k_segments; ++j) {
        // The rim turns from +x toward +z, and x × z is -y, so rim order faces down and must be
        // swapped for a disc facing up.
        if (up) {
            b.triangle(centre, rim + j + 1, rim + j);
        } else {
            b.triangle(centre, rim + j, rim + j + 1);
        }
    }
    for (std::uint32_t j = 0; j <= k_segments; ++j) {
        Vec3 p = b.vertices[rim + j];
        // Maps the disc onto the circle inside the texture square: p.x = -r gives 0 and p.x = r
        // gives 1.
        b.uvs[rim + j] = {0.5f + p.x / (2 * r), 0.5f + p.z / (2 * r)};
    }
}

// A square face of side `size` centred at `centre`, spanned by u and v with u × v = its normal.
void face(Builder& b, Vec3 centre, Vec3 u, Vec3 v, float size) {
    // u and v must be perpendicular unit vectors, or the normal and side lengths come out wrong.
    // Each face adds its own four vertices, so neighbouring faces keep separate normals and the
    // edge between them stays sharp.
    Vec3 n = cross(u, v);
    Vec3 hu = u * (size / 2), hv = v * (size / 2);
    std::uint32_t p0 = b.add(centre - hu - hv, n, {0, 0});
    std::uint32_t p1 = b.add(centre + hu - hv, n, {1, 0});
    std::uint32_t p2 = b.add(centre + hu + hv, n, {1, 1});
    std::uint32_t p3 = b.add(centre - hu + hv, n, {0, 1});
    b.triangle(p0, p1, p2);
    b.triangle(p0, p2, p3);
}

std::shared_ptr<const Mesh> build_cube() {
    Builder b;
    const Vec3 x = Vec3::right(), y = Vec3::up(), z = Vec3::forward();
    // Opposite faces swap u and v, which flips the cross product: y × z is +x, z × y is -x.
    face(b, x * 0.5f, y, z, 1);
    face(b, x * -0.5f, z, y, 1);
    face(b, y * 0.5f, z, x, 1);
    face(b, y * -0.5f, x, z, 1);
    face(b, z * 0.5f, x, y, 1);
    face(b, z * -0.5f, y, x, 1);
    return b.finish("Cube");
}

std::shared_ptr<const Mesh> build_sphere() {
    Builder b;
    sphere_rows(b, 0.5f, 0);
    return b.finish("Sphere");
}

std::shared_ptr<const Mesh> build_capsule() {
    Builder b;
    sphere_rows(b, 0.5f, 0.5f);
    return b.finish("Capsule");
}

std::shared_ptr<const Mesh> build_cylinder() {
    Builder b;
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    auto side = [](Vec3 dir) { return dir; };
    // The top row comes first, as join_rows expects. The discs add rims of their own, because the
    // side's normals point outward and the caps' point up or down.
    b.ring(1, 0.5f, 1, side);
    b.ring(-1, 0.5f, 0, side);
    b.join_rows(first, 2);
    disc(b, 1, 0.5f, true);
    disc(b, -1, 0.5f, false);
    return b.finish("Cylinder");
}

std::shared_ptr<const Mesh> build_plane() {
    Builder b;
    constexpr int cells = 10;
    // An 11 by 11 grid of vertices for 10 by 10 cells, so 200 triangles.
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
            b.add({u * 10 - 5, 0, v * 10 - 5}, Vec3::up(), {u, v});
        }
    }
    for (std::uint32_t i = 0; i < cells; ++i) {
        for (std::uint32_t j = 0; j < cells; ++j) {
            std::uint32_t a = i * (cells + 1) + j;  // (x_i, z_j)
            // bz is one step along z, d one along x and c both. The first cell has a = 0, bz = 1,
            // c = 12, d = 11, and since z × x is +y both its triangles face up.
            std::uint32_t bz = a + 1, c = a + cells + 2, d = a + cells + 1;
            b.triangle(a, bz, c);
            b.triangle(a, c, d);
        }
    }
    return b.finish("Plane");
}

std::shared_ptr<const Mesh> build_quad() {
    Builder b;
    // up × right is -z, which turns the face toward -z. It also makes the first texture coordinate
    // follow y, hence the swap below.
    face(b, Vec3::zero(), Vec3::up(), Vec3::right(), 1);
    // Texture coordinates run with x and y as seen from the front (from -z).
    for (auto& uv : b.uvs) uv = {uv.y, uv.x};
    return b.finish("Quad");
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool Bounds::contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::encapsulate(Vec3 p) {
    Vec3 lo = min(), hi = max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = from_min_max(lo, hi);
}

std::shared_ptr<const Mesh> Mesh::make(std::string name, std::vector<Vec3> vertices,
                                       std::vector<Vec3> normals,
                                       std::vector<std::uint32_t> indices, std::vector<Vec2> uvs,
                                       std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const Mesh> {
        if (error) *error = "mesh '" + name + "': " + why;
        return nullptr;
    };
    // The size checks must come first, as the loops below index both lists by vertex number.
    // Nothing is allocated until every check has passed.
    if (normals.size() != vertices.size())
        return fail(std::to_string(normals.size()) + " normals for " +
                    std::to_string(vertices.size()) + " vertices");
    if (!uvs.empty() && uvs.size() != vertices.size())
        return fail(std::to_string(uvs.size()) + " texture coordinates for " +
                    std::to_string(vertices.size()) + " vertices");
    if (indices.size() % 3 != 0)
        return fail(std::to_string(indices.size()) + " indices do not make whole triangles");
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return fail("index " + std::to_string(i) + " names vertex " +
                        std::to_string(indices[i]) + " of " + std::to_string(vertices.size()));
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!finite(vertices[i]) || !finite(normals[i]))
            return fail("vertex " + std::to_string(i) + " is not a finite number");

    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<Mesh> m(new Mesh());
    if (!vertices.empty()) {
        // Starts from the first vertex, so the box does not take in the origin unless the mesh
        // does. This must happen before the vertices are moved away below.
        m->bounds_ = {vertices[0], Vec3::zero()};
        for (Vec3 v : vertices) m->bounds_.encapsulate(v);
    }
    for (Vec3& n : normals) n = n.normalized();
    m->name_ = std::move(name);
    m->vertices_ = std::move(vertices);
    m->normals_ = std::move(normals);
    m->uvs_ = std::move(uvs);
    m->indices_ = std::move(indices);
    return m;
}

// The order must match the Primitive values after None, because `primitive` and kind_of convert
// between the two by position.
const std::vector<std::string>& Mesh::primitive_names() {
    static const std::vector<std::string> names{"Cube",     "Sphere", "Capsule",
                                                "Cylinder", "Plane",  "Quad"};
    return names;
}

std::shared_ptr<const Mesh> Mesh::primitive(std::string_view name) {
    using Build = std::shared_ptr<const Mesh> (*)();
    static const std::unordered_map<std::string_view, Build> builders{
        {"Cube", build_cube},         {"Sphere", build_sphere}, {"Capsule", build_capsule},
        {"Cylinder", build_cylinder}, {"Plane", build_plane},   {"Quad", build_quad}};
    auto it = builders.find(name);
    if (it == builders.end()) return nullptr;
    // Engines on several threads may ask at once; each primitive is built once.
    static std::mutex mutex;
    static std::unordered_map<std::string_view, std::shared_ptr<const Mesh>> cache;
    // Held while building too, so a second thread asking for the same name waits and then finds
    // the finished mesh. The builders never call back into this method, which would deadlock.
    std::lock_guard lock(mutex);
    // Uses the key from `builders`, which views a string literal; the caller's `name` may not
    // outlive the call.
    auto& slot = cache[it->first];
    if (!slot) slot = it->second();
    return slot;
}

std::shared_ptr<const Mesh> Mesh::primitive(Primitive kind) {
    if (kind == Primitive::None) return nullptr;
    // None is 0, so Cube, with value 1, is entry 0. A value outside the enum makes at() throw.
    return primitive(primitive_names().at(static_cast<size_t>(kind) - 1));
}

// Comparing names first avoids building primitives just to compare them. The pointer check then
// rules out a mesh that merely carries a primitive's name.
Primitive Mesh::kind_of(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return Primitive::None;
    const auto& names = primitive_names();
    for (size_t i = 0; i < names.size(); ++i)
        if (mesh->name() == names[i] && primitive(names[i]) == mesh)
            return static_cast<Primitive>(i + 1);
    return Primitive::None;
}

std::shared_ptr<const Mesh> Mesh::cube() {
    return primitive("Cube");
}
std::shared_ptr<const Mesh> Mesh::sphere() {
    return primitive("Sphere");
}
std::shared_ptr<const Mesh> Mesh::capsule() {
    return primitive("Capsule");
}
std::shared_ptr<const Mesh> Mesh::cylinder() {
    return primitive("Cylinder");
}
std::shared_ptr<const Mesh> Mesh::plane() {
    return primitive("Plane");
}
std::shared_ptr<const Mesh> Mesh::quad() {
    return primitive("Quad");
}

}  // namespace platform
