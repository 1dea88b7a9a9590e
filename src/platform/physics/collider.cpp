/*
 * Keeps a collider's shape data on the component and tells the physics world when that data
 * changes. Enabling looks up the world and hands the collider to it; disabling or destruction
 * takes it out again. Setters store the value first and then call shape_changed, which reaches the
 * world only while entry_ is set, so a value set earlier simply waits on the component.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {
// Callers pass the current value as the fallback, so a refused input changes nothing. NaN fails v
// > 0 and infinity fails isfinite.
float positive(float v, float fallback, const Component& c, const char* what) {
    if (v > 0 && std::isfinite(v)) return v;
    log_warning(std::string(what) + " " + std::to_string(v) + " of the collider on '" +
                c.object().name() + "' is not above zero; kept " + std::to_string(fallback));
    return fallback;
}
}  // namespace

Collider::~Collider() {
    // on_disable leaves world_ set, so entry_ is what tells whether the world still holds this
    // collider.
    if (entry_ && world_) world_->impl().remove_collider(*this);
}

void Collider::on_enable() {
    world_ = &engine().subsystem<Physics_world>();
    world_->impl().add_collider(*this);
}

void Collider::on_disable() {
    if (world_) world_->impl().remove_collider(*this);
}

void Collider::set_trigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    shape_changed();
}

void Collider::set_center(Vec3 c) {
    if (center_ == c) return;
    center_ = c;
    shape_changed();
}

Rigid_body* Collider::attached_rigid_body() const {
    // A static collider has an entry without a body, so both links are tested before rb is read.
    return entry_ && entry_->body ? entry_->body->rb : nullptr;
}

void Collider::shape_changed() {
    if (entry_) world_->impl().collider_changed(*this);
}

void Box_collider::set_size(Vec3 s) {
    // Zero edges pass, unlike a zero radius. NaN fails the comparisons, and a sum of non-negative
    // edges is finite only if each edge is: (1, inf, 1) sums to infinity and is refused.
    if (!(s.x >= 0 && s.y >= 0 && s.z >= 0 && std::isfinite(s.x + s.y + s.z))) {
        log_warning("box size of the collider on '" + object().name() +
                    "' has a negative or bad edge; kept");
        return;
    }
    size_ = s;
    shape_changed();
}

void Sphere_collider::set_radius(float r) {
    radius_ = positive(r, radius_, *this, "radius");
    shape_changed();
}

void Capsule_collider::set_radius(float r) {
    radius_ = positive(r, radius_, *this, "radius");
    shape_changed();
}

void Capsule_collider::set_height(float h) {
    height_ = positive(h, height_, *this, "height");
    shape_changed();
}

void Capsule_collider::set_direction(int axis) {
    if (axis < 0 || axis > 2) {
        log_warning("capsule direction " + std::to_string(axis) + " of the collider on '" +
                    object().name() + "' is not 0, 1 or 2; kept " + std::to_string(direction_));
        return;
    }
    direction_ = axis;
    shape_changed();
}

void Mesh_collider::set_vertices(std::vector<Vec3> vertices) {
    vertices_ = std::move(vertices);
    shape_changed();
}

void Mesh_collider::set_indices(std::vector<std::uint32_t> indices) {
    indices_ = std::move(indices);
    shape_changed();
}

// Replaces both arrays before one rebuild, so the world never gets new vertices with old indices,
// as it can between set_vertices and set_indices.
void Mesh_collider::set_mesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shape_changed();
}

}  // namespace platform
