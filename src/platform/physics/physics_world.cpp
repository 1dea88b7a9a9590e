/*
 * Forwards the public physics interface to a World_impl that does the work, which keeps Bullet's
 * types out of the header. What this layer adds is checking of layer numbers and the conversion of
 * a ray into a segment, so that line_cast and ray_cast share ray_test.
 */
#include "platform/physics/physics_world.h"

#include "platform/base/log.h"
#include "platform/physics/world_impl.h"

namespace platform {
namespace {
// Callers join two of these with &&, so a pair with both numbers bad logs one warning, for the
// first.
bool valid_layer(int layer) {
    if (layer >= 0 && layer < k_layer_count) return true;
    log_warning("physics layer " + std::to_string(layer) + " is outside 0..31");
    return false;
}
}  // namespace

Physics_world::Physics_world(Engine& engine)
    : Subsystem(engine), impl_(std::make_unique<detail::World_impl>(engine)) {}

// Defined here because unique_ptr needs the complete World_impl to delete it, and the header only
// declares that class.
Physics_world::~Physics_world() = default;

void Physics_world::fixed_step(float step) {
    impl_->step(step);
}

void Physics_world::component_destroyed(Component& c) {
    impl_->component_destroyed(c);
}

void Physics_world::scenes_unloading() {
    impl_->drop_everything();
}

Vec3 Physics_world::gravity() const {
    return impl_->gravity();
}
void Physics_world::set_gravity(Vec3 g) {
    impl_->set_gravity(g);
}

bool Physics_world::queries_hit_triggers() const {
    return impl_->queries_hit_triggers;
}
void Physics_world::set_queries_hit_triggers(bool on) {
    impl_->queries_hit_triggers = on;
}

bool Physics_world::layers_collide(int a, int b) const {
    // A bad layer number reads as a pair that does not collide.
    return valid_layer(a) && valid_layer(b) && impl_->layers_collide(a, b);
}

void Physics_world::set_layers_collide(int a, int b, bool on) {
    if (valid_layer(a) && valid_layer(b)) impl_->set_layers_collide(a, b, on);
}

int Physics_world::solver_iterations() const {
    return impl_->solver_iterations();
}
void Physics_world::set_solver_iterations(int n) {
    impl_->set_solver_iterations(n);
}

std::optional<Ray_hit> Physics_world::line_cast(Vec3 from, Vec3 to, Layer_mask mask,
                                                Query_triggers triggers) {
    return impl_->ray_test(from, to, mask, triggers);
}

std::optional<Ray_hit> Physics_world::ray_cast(Vec3 origin, Vec3 direction, float max_distance,
                                               Layer_mask mask, Query_triggers triggers) {
    Vec3 d = direction.normalized();
    // A direction without a heading finds nothing. !(max_distance > 0) also catches NaN, which
    // max_distance <= 0 would let through.
    if (d == Vec3{} || !(max_distance > 0)) return std::nullopt;
    // Since d has unit length, max_distance is the segment's length: direction (0, 0, 5) with 10
    // from the origin ends at (0, 0, 10), not (0, 0, 50).
    return impl_->ray_test(origin, origin + d * max_distance, mask, triggers);
}

std::uint64_t Physics_world::pose_hash() const {
    return impl_->pose_hash();
}
size_t Physics_world::body_count() const {
    return impl_->body_count();
}
size_t Physics_world::collider_count() const {
    return impl_->collider_count();
}

size_t Physics_world::bullet_object_count() const {
    return static_cast<size_t>(impl_->bt_world().getNumCollisionObjects());
}
long long Physics_world::steps() const {
    return impl_->steps();
}
double Physics_world::bullet_step_seconds() const {
    return impl_->bullet_step_seconds();
}

}  // namespace platform
