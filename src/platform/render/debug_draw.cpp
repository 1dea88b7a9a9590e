/*
 * Records debug shapes as world-space line segments. Each drawing call opens a shape record,
 * pushes its lines and then closes the record, so a shape is a contiguous range in the shared line
 * list. The closing step always works on the last shape, so calls can't be nested and lines must
 * be pushed between opening and closing.
 */
#include "platform/render/debug_draw.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "platform/base/log.h"

namespace platform {

void Debug_draw::begin(Debug_shape_kind kind, Color color) {
    // The shape starts at the current end of the line list; its count stays 0 until end() measures
    // how far the list has grown.
    shapes_.push_back({kind, color, lines_.size(), 0});
}

void Debug_draw::clear() {
    lines_.clear();
    // warned_ is left alone, so a broken mesh drawn again after each clear doesn't repeat its
    // warning.
    shapes_.clear();
}

void Debug_draw::line(Vec3 from, Vec3 to, Color color) {
    begin(Debug_shape_kind::line, color);
    push(from, to, color);
    end();
}

void Debug_draw::wire_mesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                           Vec3 position, Quat rotation, Vec3 scale_by, Color color) {
    begin(Debug_shape_kind::wire_mesh, color);
    auto world = [&](int i) {
        return position + rotation * scale(vertices[static_cast<size_t>(i)], scale_by);
    };
    // Edges are keyed by (smaller, larger) index, so direction doesn't matter: triangles 0,1,2 and
    // 2,1,3 share edge 1-2 and give five lines, not six. Vertices with equal positions but
    // different indices aren't merged.
    std::set<std::pair<int, int>> edges;
    size_t skipped = 0;
    // Leftover indices that don't fill a triangle are ignored.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int tri[3] = {indices[t], indices[t + 1], indices[t + 2]};
        // All three indices are checked before world() reads a vertex, so a bad triangle adds no
        // edges.
        if (std::any_of(tri, tri + 3, [&](int i) {
                return i < 0 || static_cast<size_t>(i) >= vertices.size();
            })) {
            ++skipped;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            int a = tri[k], b = tri[(k + 1) % 3];
            if (edges.insert({std::min(a, b), std::max(a, b)}).second)
                push(world(a), world(b), color);
        }
    }
    if (skipped && !warned_) {
        warned_ = true;
        log_warning("debug overlay: " + std::to_string(skipped) +
                    " triangles of a wire mesh with " + std::to_string(vertices.size()) +
                    " vertices have an index out of range and were skipped");
    }
    end();
}

void Debug_draw::wire_box(Vec3 center, Vec3 size, Quat rotation, Color color) {
    begin(Debug_shape_kind::wire_box, color);
    const Vec3 h = size * 0.5f;
    // Bits 0, 1 and 2 of the corner number choose the positive side on x, y and z: corner 5
    // (binary 101) is +x, -y, +z.
    auto corner = [&](int i) {
        Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        return center + rotation * local;
    };
    // Corners that differ in exactly one axis bit share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) push(corner(i), corner(i | bit), color);
    end();
}

void Debug_draw::wire_sphere(Vec3 center, float radius, Color color, int segments) {
    begin(Debug_shape_kind::wire_sphere, color);
    // Fewer than three segments wouldn't enclose an area, and zero would divide by zero below.
    segments = std::max(segments, 3);
    auto on_circle = [&](int plane, int i) {
        // The last segment ends at i = segments, a full turn, which closes the circle.
        float a = 2 * k_pi * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(a) * radius, s = std::sin(a) * radius;
        switch (plane) {
            case 0:
                return center + Vec3{c, s, 0};
            case 1:
                return center + Vec3{0, c, s};
            default:
                return center + Vec3{s, 0, c};
        }
    };
    for (int plane = 0; plane < 3; ++plane)
        for (int i = 0; i < segments; ++i)
            push(on_circle(plane, i), on_circle(plane, i + 1), color);
    end();
}

}  // namespace platform
