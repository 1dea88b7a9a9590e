/*
 * Holds a joint's settings and passes changes on to the physics world, which the joint enters when
 * enabled and leaves when disabled or destroyed. While the joint has an entry, a setter takes one
 * of two paths: frame_changed for the anchor, the axes and the connected body, or limits_changed
 * for the angles and the collision flag. Both end in joint_changed and differ only in the flag
 * they pass.
 */
#include "platform/physics/joint.h"

#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world_impl.h"

namespace platform {

Joint::~Joint() {
    if (entry_ && world_) world_->impl().remove_joint(*this);
}

void Joint::on_enable() {
    world_ = &engine().subsystem<Physics_world>();
    world_->impl().add_joint(*this);
}

void Joint::on_disable() {
    if (world_) world_->impl().remove_joint(*this);
}

void Joint::set_connected_body(Rigid_body* body) {
    connected_.reset(body);
    // Stays true after the connected body is destroyed, which tells a lost body from a joint that
    // was meant to hang on the world.
    has_connected_ = body != nullptr;
    frame_changed();
}

void Joint::set_anchor(Vec3 a) {
    anchor_ = a;
    frame_changed();
}

void Joint::set_axis(Vec3 a) {
    axis_ = a;
    frame_changed();
}

void Joint::set_secondary_axis(Vec3 a) {
    secondary_axis_ = a;
    frame_changed();
}

void Joint::set_enable_collision(bool on) {
    enable_collision_ = on;
    limits_changed();
}

bool Joint::linked() const {
    // An entry alone is not enough: it can exist without a constraint, and then nothing is linked.
    return entry_ && entry_->constraint;
}

void Joint::frame_changed() {
    // true asks for a new frame, and with it a new rest pose.
    if (entry_) world_->impl().joint_changed(*this, true);
}

void Joint::limits_changed() {
    // false keeps the rest pose, so the angles go on being measured from the same zero.
    if (entry_) world_->impl().joint_changed(*this, false);
}

void Hinge_joint::set_lower_limit(float deg) {
    lower_ = deg;
    limits_changed();
}

void Hinge_joint::set_upper_limit(float deg) {
    upper_ = deg;
    limits_changed();
}

// Stores both limits before one update. Going from -45..45 to 60..90 through set_lower_limit would
// first apply the crossed pair 60..45.
void Hinge_joint::set_limits(float lower_deg, float upper_deg) {
    lower_ = lower_deg;
    upper_ = upper_deg;
    limits_changed();
}

void Cone_twist_joint::set_swing_limit_1(float deg) {
    // With 0 as the first argument, std::max turns NaN into 0 as well, since 0 < NaN is false.
    swing1_ = std::max(0.0f, deg);
    limits_changed();
}

void Cone_twist_joint::set_swing_limit_2(float deg) {
    swing2_ = std::max(0.0f, deg);
    limits_changed();
}

void Cone_twist_joint::set_twist_limit(float deg) {
    twist_ = std::max(0.0f, deg);
    limits_changed();
}

void Cone_twist_joint::set_limits(float swing1_deg, float swing2_deg, float twist_deg) {
    swing1_ = std::max(0.0f, swing1_deg);
    swing2_ = std::max(0.0f, swing2_deg);
    twist_ = std::max(0.0f, twist_deg);
    limits_changed();
}

}  // namespace platform
