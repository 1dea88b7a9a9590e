/*
 * Computes UI rectangles on demand from anchors, pivot and size delta, walking up the parents for
 * their sizes. Only the layout inputs are stored; the place itself is the transform's local
 * position, from which the anchored position is derived. Setters of those inputs therefore go
 * through keeping_positions(), which records the subtree's anchored positions, makes the change
 * and writes them back. Pointer tests run the other way, from a screen point through a view ray
 * into local space.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// This element and every descendant whose parent chain up to it is made of rectangles, parents
// before children.
void collect_rects(Rect_transform& root, std::vector<Rect_transform*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children())
        if (auto* r = child->object().get_component<Rect_transform>()) collect_rects(*r, out);
}

}  // namespace

// Needed because a new size or pivot moves the reference points of the children too. If a centred
// parent grows from 100 to 200 wide, a child anchored to its right edge at -10 has its reference
// go from 50 to 100, so its local x must go from 40 to 90.
template <class F>
void Rect_transform::keeping_positions(F&& change) {
    std::vector<Rect_transform*> rects;
    collect_rects(*this, rects);
    std::vector<Vec2> kept;
    kept.reserve(rects.size());
    for (Rect_transform* r : rects) kept.push_back(r->anchored_position());
    change();
    for (size_t i = 0; i < rects.size(); ++i) rects[i]->set_anchored_position(kept[i]);
}

void Rect_transform::set_anchor_min(Vec2 a) {
    keeping_positions([&] { anchor_min_ = a; });
}

void Rect_transform::set_anchor_max(Vec2 a) {
    keeping_positions([&] { anchor_max_ = a; });
}

void Rect_transform::set_anchors(Vec2 min, Vec2 max) {
    keeping_positions([&] {
        anchor_min_ = min;
        anchor_max_ = max;
    });
}

void Rect_transform::set_pivot(Vec2 p) {
    keeping_positions([&] { pivot_ = p; });
}

void Rect_transform::set_size_delta(Vec2 s) {
    // Setting the same size again, as a canvas refresh does on a still screen, skips the walk over
    // the subtree.
    if (s == size_delta_) return;
    keeping_positions([&] { size_delta_ = s; });
}

Rect_transform* Rect_transform::parent_rect() const {
    Transform* p = transform().parent();
    return p ? p->object().get_component<Rect_transform>() : nullptr;
}

Rect Rect_transform::parent_space() const {
    if (Rect_transform* p = parent_rect()) return p->rect();
    // Without a parent rectangle the anchors span nothing, so size() is just size_delta_.
    return {};
}

// Anchors 0 to 1 in a parent 300 wide with a delta of -12 give 288. The parent's size is worked
// out the same way, up to the first object without a rectangle above it.
Vec2 Rect_transform::size() const {
    Vec2 parent = parent_space().size;
    return {(anchor_max_.x - anchor_min_.x) * parent.x + size_delta_.x,
            (anchor_max_.y - anchor_min_.y) * parent.y + size_delta_.y};
}

Rect Rect_transform::rect() const {
    Vec2 s = size();
    return {{-pivot_.x * s.x, -pivot_.y * s.y}, s};
}

// In a centred parent 100 wide, anchors 0 and 1 lie at -50 and 50; a pivot of 0.25 puts the
// reference at -25.
Vec2 Rect_transform::anchor_reference() const {
    Rect p = parent_space();
    Vec2 lo{p.min.x + p.size.x * anchor_min_.x, p.min.y + p.size.y * anchor_min_.y};
    Vec2 hi{p.min.x + p.size.x * anchor_max_.x, p.min.y + p.size.y * anchor_max_.y};
    return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

Vec2 Rect_transform::anchored_position() const {
    Vec3 local = transform().local_position();
    Vec2 ref = anchor_reference();
    return {local.x - ref.x, local.y - ref.y};
}

void Rect_transform::set_anchored_position(Vec2 p) {
    Vec2 ref = anchor_reference();
    Vec3 local = transform().local_position();
    Vec3 next{ref.x + p.x, ref.y + p.y, local.z};
    // An unchanged position is not written, so the transform stays untouched.
    if (next != local) transform().set_local_position(next);
}

Vec3 Rect_transform::position() const {
    return transform().position();
}

void Rect_transform::set_position(Vec3 world) {
    transform().set_position(world);
}

std::array<Vec3, 4> Rect_transform::world_corners() const {
    Rect r = rect();
    const Transform& t = transform();
    return {t.transform_point({r.min.x, r.min.y, 0}), t.transform_point({r.min.x, r.max().y, 0}),
            t.transform_point({r.max().x, r.max().y, 0}),
            t.transform_point({r.max().x, r.min.y, 0})};
}

bool Rect_transform::screen_point_to_local(Vec2 screen, const Camera* camera, Vec2& local) const {
    // An overlay canvas's world space is the screen: its view ray runs along +z.
    Ray ray =
        camera ? camera->screen_point_to_ray(screen) : Ray{{screen.x, screen.y, -1e6f}, {0, 0, 1}};
    const Transform& t = transform();
    Vec3 normal = t.forward();
    float denom = dot(ray.direction, normal);
    // A ray almost parallel to the plane would divide by nearly zero; `local` is left unwritten.
    if (std::fabs(denom) < 1e-8f) return false;
    float d = dot(t.position() - ray.origin, normal) / denom;
    // The limit applies to camera rays only; an overlay element is hit at any depth.
    if (camera && d < 0) return false;  // behind the camera
    Vec3 hit = ray.point_at(d);
    Vec3 l = t.inverse_transform_point(hit);
    local = {l.x, l.y};
    return true;
}

bool Rect_transform::contains_screen_point(Vec2 screen, const Camera* camera) const {
    Vec2 local;
    // `local` is read only when the conversion succeeded.
    return screen_point_to_local(screen, camera, local) && rect().contains(local);
}

}  // namespace platform
