/*
 * Stores poses relative to the parent and works out world values by recursing up the parent chain
 * on each call, with nothing cached. The world setters convert their argument into the parent's
 * space and go through the local setters, which count the change. Reparenting edits the child
 * lists of both parents, then has the owner recompute its activation.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace platform {
namespace {
thread_local std::uint64_t t_transform_changes = 0;
}  // namespace

std::uint64_t Transform::changes_on_this_thread() {
    return t_transform_changes;
}

void Transform::changed() {
    ++revision_;
    ++t_transform_changes;
}

void Transform::set_local_position(Vec3 p) {
    local_position_ = p;
    changed();
}

void Transform::set_local_rotation(Quat q) {
    local_rotation_ = q.normalized();
    changed();
}

void Transform::set_local_scale(Vec3 s) {
    local_scale_ = s;
    changed();
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

Quat Transform::rotation() const {
    return parent_ ? (parent_->rotation() * local_rotation_).normalized() : local_rotation_;
}

Vec3 Transform::lossy_scale() const {
    return parent_ ? platform::scale(parent_->lossy_scale(), local_scale_) : local_scale_;
}

Vec3 Transform::transform_point(Vec3 local) const {
    // Scale comes first, then rotation, then position. With scale 2, no rotation and position (5,
    // 0, 0), the point (1, 0, 0) becomes (7, 0, 0), which the parent then treats as a local point
    // of its own.
    Vec3 p = local_rotation_ * platform::scale(local_scale_, local) + local_position_;
    return parent_ ? parent_->transform_point(p) : p;
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverse_transform_point(world) : world;
    Vec3 r = local_rotation_.inverse() * (p - local_position_);
    // A zero scale flattens its axis and cannot be undone, so that coordinate reads back as 0.
    auto safe_div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safe_div(r.x, local_scale_.x), safe_div(r.y, local_scale_.y), safe_div(r.z, local_scale_.z)};
}

void Transform::set_position(Vec3 p) {
    set_local_position(parent_ ? parent_->inverse_transform_point(p) : p);
}

void Transform::set_rotation(Quat q) {
    set_local_rotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->is_child_of(*this)) return;  // would make a loop
    // Taken before the links change, because these getters follow parent_.
    Vec3 world_pos = position();
    Quat world_rot = rotation();
    Vec3 world_scale = lossy_scale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
        // World scale 6 under a parent of scale 2 gives local scale 3; where the parent's scale is
        // 0, the world value is kept as it is.
        Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3::one();
        auto safe_div = [](float a, float b) { return b != 0 ? a / b : a; };
        set_local_scale({safe_div(world_scale.x, ps.x), safe_div(world_scale.y, ps.y),
                         safe_div(world_scale.z, ps.z)});
    }
    // Needed when keep_world is false: no setter has run then, yet the world pose may have moved.
    changed();
    owner_->update_hierarchy_activation();
}

Transform* Transform::find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->owner_->name() == name) return c;
    return nullptr;
}

bool Transform::is_child_of(const Transform& ancestor) const {
    // Starts at this transform, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace platform
