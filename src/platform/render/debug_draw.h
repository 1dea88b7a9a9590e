#pragma once
// Helper lines of the editor's debug overlay. Components draw into it from on_debug_overlay;
// it keeps what was drawn as world-space lines, which the renderer draws over the scene (and
// which tests read when there is no window).

#include <vector>

#include "platform/math/vec.h"

namespace platform {

struct Debug_line {
    Vec3 from, to;
    Color color;
};

enum class Debug_shape_kind { line, wire_mesh, wire_box, wire_sphere };

// One drawing call: its kind and colour and the lines it added.
struct Debug_shape {
    Debug_shape_kind kind;
    Color color;
    size_t first_line = 0;
    size_t line_count = 0;
};

class Debug_draw {
  public:
    // A line between two world points.
    void line(Vec3 from, Vec3 to, Color color);
    // The edges of a triangle mesh (three indices per triangle into `vertices`, local
    // coordinates), scaled, rotated and then moved to `position`; shared edges are drawn once.
    // Triangles with an index out of range are skipped (with one warning per Debug_draw).
    void wire_mesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                   Vec3 position, Quat rotation, Vec3 scale, Color color);
    // The twelve edges of a box of full extents `size` around `center`, turned by `rotation`.
    void wire_box(Vec3 center, Vec3 size, Quat rotation, Color color);
    // Three circles (in the xy, yz and zx planes) of `radius` around `center`, `segments` lines
    // each.
    void wire_sphere(Vec3 center, float radius, Color color, int segments = 24);

    // Everything drawn since the last clear, in drawing order.
    const std::vector<Debug_line>& lines() const { return lines_; }
    const std::vector<Debug_shape>& shapes() const { return shapes_; }
    void clear();

  private:
    void begin(Debug_shape_kind kind, Color color);
    void push(Vec3 a, Vec3 b, Color color) { lines_.push_back({a, b, color}); }
    void end() { shapes_.back().line_count = lines_.size() - shapes_.back().first_line; }

    std::vector<Debug_line> lines_;
    std::vector<Debug_shape> shapes_;
    bool warned_ = false;
};

}  // namespace platform
