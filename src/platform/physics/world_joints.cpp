// Joints of the Bullet world: the constraint of each between its bodies, linked again when a
// body or the joint changes.

#include "platform/physics/world_impl.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace platform::detail {

void World_impl::add_joint(Joint& j) {
    if (j.entry_) return;
    auto entry = std::make_unique<Joint_entry>();
    entry->joint = &j;
    j.entry_ = entry.get();
    joints_.push_back(std::move(entry));
}

void World_impl::remove_joint(Joint& j) {
    Joint_entry* e = j.entry_;
    if (!e) return;
    unlink_joint(*e);
    j.entry_ = nullptr;
    auto it = std::find_if(joints_.begin(), joints_.end(), [&](auto& p) { return p.get() == e; });
    joints_.erase(it);
}

void World_impl::joint_changed(Joint& j, bool new_frame) {
    Joint_entry* e = j.entry_;
    if (!e) return;
    unlink_joint(*e);
    if (new_frame) e->frames_set = false;
}

void World_impl::relink_joints() {
    for (auto& j : joints_)
        if (!j->constraint) link_joint(*j);
}

void World_impl::link_joint(Joint_entry& je) {
    Joint& j = *je.joint;
    Rigid_body* own_rb = j.object().get_component<Rigid_body>();
    if (!own_rb || !own_rb->entry_) return;
    Body_entry* own = own_rb->entry_;
    Body_entry* other = nullptr;
    if (j.has_connected_) {
        Rigid_body* o = j.connected_.get();
        if (!o || !o->entry_ || o->entry_ == own) return;
        other = o->entry_;
    }
    make_current(*own);
    if (other) make_current(*other);
    // A body of triggers alone left out of Bullet's world joins it for the joint.
    if (!own->in_world) rebuild_body(*own);
    if (other && !other->in_world) rebuild_body(*other);
    btRigidBody& a = *own->body;
    btRigidBody& b = other ? *other->body : *fixed_body_;

    if (!je.frames_set) {
        const btTransform own_pose = a.getWorldTransform();
        Vec3 x = j.axis_.normalized();
        if (x == Vec3{}) x = Vec3::right();
        Vec3 y = j.secondary_axis_ - x * dot(x, j.secondary_axis_);
        y = y.normalized();
        if (y == Vec3{}) y = cross(x, Vec3::up()).normalized();
        if (y == Vec3{}) y = cross(x, Vec3::forward()).normalized();
        Vec3 z = cross(x, y);
        // Columns of the frame: the main axis first for a cone twist; for a hinge Bullet turns
        // about the frame's third axis.
        Vec3 c0 = x, c1 = y, c2 = z;
        if (j.kind() == Joint::Kind::hinge) {
            c0 = y;
            c1 = cross(x, y);
            c2 = x;
        }
        btMatrix3x3 basis(c0.x, c1.x, c2.x, c0.y, c1.y, c2.y, c0.z, c1.z, c2.z);
        btVector3 anchor_world = to_bt(j.transform().transform_point(j.anchor_));
        je.frame_own = btTransform(basis, own_pose.invXform(anchor_world));
        je.frame_other = b.getWorldTransform().inverse() * own_pose * je.frame_own;
        je.frames_set = true;
    }

    if (j.kind() == Joint::Kind::hinge) {
        const auto& h = static_cast<const Hinge_joint&>(j);
        auto c = std::make_unique<btHingeConstraint>(a, b, je.frame_own, je.frame_other, false);
        // No bounce off the limits (Bullet bounces fully by default).
        c->setLimit(h.lower_limit() * k_deg_to_rad, h.upper_limit() * k_deg_to_rad, 0.9f, 0.3f,
                    0.0f);
        je.constraint = std::move(c);
    } else {
        const auto& ct = static_cast<const Cone_twist_joint&>(j);
        auto c = std::make_unique<btConeTwistConstraint>(a, b, je.frame_own, je.frame_other);
        // Bullet's first swing span turns about the frame's third axis, the second about its
        // second axis.
        c->setLimit(ct.swing_limit_2() * k_deg_to_rad, ct.swing_limit_1() * k_deg_to_rad,
                    ct.twist_limit() * k_deg_to_rad);
        je.constraint = std::move(c);
    }
    world_->addConstraint(je.constraint.get(), !j.enable_collision_);
    je.own = own;
    je.other = other;
}

void World_impl::unlink_joint(Joint_entry& je) {
    if (je.constraint) world_->removeConstraint(je.constraint.get());
    je.constraint.reset();
    je.own = nullptr;
    je.other = nullptr;
}

void World_impl::component_destroyed(Component& c) {
    if (auto* rb = dynamic_cast<Rigid_body*>(&c)) {
        remove_body(*rb);
    } else if (auto* col = dynamic_cast<Collider*>(&c)) {
        remove_collider(*col);
    } else if (auto* j = dynamic_cast<Joint*>(&c)) {
        remove_joint(*j);
    }
}

}  // namespace platform::detail
