#pragma once
// The rectangle of a UI element, laid out in its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle; the anchored position is where the pivot sits
// relative to the anchor reference point (the anchors' rectangle interpolated at the pivot); the
// size is the anchors' span of the parent's size plus `size_delta`. The position itself lives in
// the object's Transform (local x and y are the pivot's place in the parent's space, z is kept),
// so moving the transform moves the element and the anchored position follows. Changing
// anchors, pivot or size keeps the anchored positions of this element and of its descendants,
// as a designer expects when the screen or a panel is resized.

#include <array>

#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace platform {

class Camera;

// An axis-aligned rectangle in some 2D space.
struct Rect {
    Vec2 min;
    Vec2 size;

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // Edges included.
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class Rect_transform : public Component {
public:
    Rect_transform() = default;
    // Starts with this size (a canvas adds its rectangle with size 0, so that children laid out
    // before it keep their places).
    explicit Rect_transform(Vec2 size_delta) : size_delta_(size_delta) {}

    Vec2 anchor_min() const { return anchor_min_; }
    Vec2 anchor_max() const { return anchor_max_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 size_delta() const { return size_delta_; }
    void set_anchor_min(Vec2 a);
    void set_anchor_max(Vec2 a);
    void set_anchors(Vec2 min, Vec2 max);
    void set_pivot(Vec2 p);
    void set_size_delta(Vec2 s);

    // Pivot relative to the anchor reference point, in the parent's units.
    Vec2 anchored_position() const;
    void set_anchored_position(Vec2 p);

    // The rectangle's size (for point anchors, `size_delta` itself).
    Vec2 size() const;
    // The rectangle in the element's own space: min = -pivot × size.
    Rect rect() const;
    // The pivot's world position (the transform's).
    Vec3 position() const;
    void set_position(Vec3 world);
    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> world_corners() const;

    // The Rect_transform of the parent object, or null.
    Rect_transform* parent_rect() const;

    // Where a screen point (pixels) meets the element's plane, in its own space; false when the
    // view ray runs parallel to the plane. `camera` null means a screen-overlay canvas.
    bool screen_point_to_local(Vec2 screen, const Camera* camera, Vec2& local) const;
    // True when the screen point lies on the rectangle.
    bool contains_screen_point(Vec2 screen, const Camera* camera) const;

private:
    // The parent's rectangle in the parent's own space (zero size when it has no rectangle).
    Rect parent_space() const;
    Vec2 anchor_reference() const;
    // Runs a change of this element's layout inputs keeping the anchored positions.
    template <class F>
    void keeping_positions(F&& change);

    Vec2 anchor_min_{0.5f, 0.5f};
    Vec2 anchor_max_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 size_delta_{100, 100};
};

}  // namespace platform
