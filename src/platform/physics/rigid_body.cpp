/*
 * Gives game code one view of a body whose motion lives in two places. Without an entry in the
 * world, velocities are kept in the component's own fields; with one, they are read from and
 * written to the Bullet body, after make_current. Mass, kinematic state and self collision are
 * stored here and mark the entry dirty when they change.
 */
#include "platform/physics/rigid_body.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"
#include "platform/scene/scene_object.h"

namespace platform {

Rigid_body::~Rigid_body() {
    if (entry_ && world_) world_->impl().remove_body(*this);
}

void Rigid_body::on_enable() {
    world_ = &engine().subsystem<Physics_world>();
    world_->impl().add_body(*this);
}

void Rigid_body::on_disable() {
    if (world_) world_->impl().remove_body(*this);
}

void Rigid_body::set_mass(float kg) {
    // Written as !(kg > 0) so that NaN is refused too. Zero must stay out because add_force
    // divides by mass_.
    if (!(kg > 0) || !std::isfinite(kg)) {
        log_warning("mass " + std::to_string(kg) + " of '" + object().name() +
                    "' is not above zero; kept " + std::to_string(mass_));
        return;
    }
    mass_ = kg;
    if (entry_) world_->impl().mark_dirty(*entry_);
}

Vec3 Rigid_body::velocity() const {
    if (!entry_) return kinematic_ ? Vec3{} : velocity_;
    world_->impl().make_current(*entry_);
    return detail::from_bt(entry_->body->getLinearVelocity());
}

void Rigid_body::set_velocity(Vec3 v) {
    if (kinematic_) return;
    if (!entry_) {
        velocity_ = v;
        return;
    }
    world_->impl().make_current(*entry_);
    entry_->body->setLinearVelocity(detail::to_bt(v));
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect
    // until something else woke it.
    entry_->body->activate(true);
}

Vec3 Rigid_body::angular_velocity() const {
    if (!entry_) return kinematic_ ? Vec3{} : angular_velocity_;
    world_->impl().make_current(*entry_);
    return detail::from_bt(entry_->body->getAngularVelocity());
}

void Rigid_body::set_angular_velocity(Vec3 w) {
    if (kinematic_) return;
    if (!entry_) {
        angular_velocity_ = w;
        return;
    }
    world_->impl().make_current(*entry_);
    entry_->body->setAngularVelocity(detail::to_bt(w));
    entry_->body->activate(true);
}

// Force and acceleration gather in pending_force_ until the next step; the other two modes change
// the velocity now. For a mass of 2 and v = (10, 0, 0), force adds 10 to the pending x,
// acceleration adds 20, impulse raises the x velocity by 5 and velocity_change by 10. On a
// kinematic body or one out of the world the call is dropped, not kept for later.
void Rigid_body::add_force(Vec3 v, Force_mode mode) {
    if (kinematic_ || !entry_) return;
    switch (mode) {
        case Force_mode::force:
            pending_force_ += v;
            return;
        case Force_mode::acceleration:
            // Uses the mass of this moment; a set_mass before the step does not rescale what is
            // already pending.
            pending_force_ += v * mass_;
            return;
        case Force_mode::impulse:
            v = v / mass_;
            break;
        case Force_mode::velocity_change:
            break;
    }
    world_->impl().make_current(*entry_);
    entry_->body->setLinearVelocity(entry_->body->getLinearVelocity() + detail::to_bt(v));
    entry_->body->activate(true);
}

void Rigid_body::set_use_gravity(bool on) {
    if (use_gravity_ == on) return;
    use_gravity_ = on;
    if (!entry_) return;
    world_->impl().update_gravity(*entry_);
    // A sleeping body would otherwise stay where it is after gravity is switched on.
    entry_->body->activate(true);
}

void Rigid_body::set_kinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    // Forces gathered while dynamic must not act when the body becomes dynamic again.
    if (on) pending_force_ = {};
    // set_velocity ignores kinematic bodies, so the stored values date from before; clearing them
    // lets the body start from rest.
    if (!on) velocity_ = angular_velocity_ = {};
    if (entry_) world_->impl().mark_dirty(*entry_);
}

void Rigid_body::set_drag(float d) {
    // A bad value becomes 0 here, whereas set_mass keeps the old one.
    drag_ = std::isfinite(d) ? std::max(0.0f, d) : 0.0f;
}

void Rigid_body::set_angular_drag(float d) {
    angular_drag_ = std::isfinite(d) ? std::max(0.0f, d) : 0.0f;
}

void Rigid_body::set_continuous(bool on) {
    if (continuous_ == on) return;
    continuous_ = on;
    if (entry_) world_->impl().update_ccd(*entry_);
}

void Rigid_body::set_self_collision(bool on) {
    if (self_collision_ == on) return;
    self_collision_ = on;
    if (entry_) world_->impl().mark_dirty(*entry_);
}

bool Rigid_body::is_sleeping() const {
    return entry_ && !kinematic_ && entry_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigid_body::wake_up() {
    if (entry_) entry_->body->activate(true);
}

}  // namespace platform
