// Bodies of the Bullet world: added, removed and rebuilt from their component (shape, mass,
// gravity, continuous collision).

#include "platform/physics/world_impl.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace platform::detail {

void World_impl::add_body(Rigid_body& rb) {
    if (rb.entry_) return;
    auto entry = std::make_unique<Body_entry>();
    Body_entry& b = *entry;
    b.rb = &rb;
    b.serial = next_serial_++;
    b.owner.body = &b;
    b.compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, b.compound.get());
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.owner);
    btTransform pose = world_pose(rb.transform());
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.own_revision = rb.transform().revision();
    b.chain_revision = chain_stamp(rb.transform());
    b.kinematic = rb.kinematic_;
    if (!rb.kinematic_) {
        b.body->setLinearVelocity(to_bt(rb.velocity_));
        b.body->setAngularVelocity(to_bt(rb.angular_velocity_));
    }
    rb.entry_ = &b;
    bodies_.push_back(std::move(entry));
    reattach_colliders_under(rb.object());
    rebuild_body(b);
}

void World_impl::remove_body(Rigid_body& rb) {
    ++membership_revision_;
    Body_entry* b = rb.entry_;
    if (!b) return;
    for (auto& j : joints_)
        if (j->own == b || j->other == b) unlink_joint(*j);
    if (b->in_world) world_->removeRigidBody(b->body.get());
    b->in_world = false;
    if (!b->kinematic) {
        rb.velocity_ = from_bt(b->body->getLinearVelocity());
        rb.angular_velocity_ = from_bt(b->body->getAngularVelocity());
    }
    rb.pending_force_ = {};
    rb.entry_ = nullptr;
    // The colliders it carried move to a body higher up or become static.
    std::vector<Collider*> carried;
    for (Collider_entry* e : b->attached) carried.push_back(e->collider);
    for (Collider* c : carried) {
        drop_collider_entry(c->entry_, false);
        if (c->is_active_and_enabled() && !c->object().destroy_pending()) add_collider(*c);
    }
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](auto& p) { return p.get() == b; });
    bodies_.erase(it);
}

void World_impl::make_current(Body_entry& b) {
    if (b.dirty) rebuild_body(b);
}

void World_impl::rebuild_body(Body_entry& b) {
    ++membership_revision_;
    Rigid_body& rb = *b.rb;
    if (b.in_world) world_->removeRigidBody(b.body.get());
    b.in_world = false;

    // The shape: the one centred collider itself, or a compound of every solid collider.
    for (Collider_entry* e : b.attached) e->in_body_shape = false;
    std::vector<Collider_entry*> solids;
    for (Collider_entry* e : b.attached) {
        if (e->trigger || !e->shape.shape) continue;
        if (e->collider->kind() == Collider::Kind::mesh && !rb.kinematic_) {
            log_warning("mesh collider on '" + e->collider->object().name() +
                        "' is left out of its dynamic body; triangle meshes are for static and "
                        "kinematic objects");
            continue;
        }
        solids.push_back(e);
    }
    auto old_compound = std::move(b.compound);
    b.compound = std::make_unique<btCompoundShape>(false);
    b.shape_parts = solids;
    btCollisionShape* shape = b.compound.get();
    const btTransform body_pose = world_pose(rb.transform());
    if (solids.size() == 1 && &solids[0]->collider->object() == &rb.object() &&
        solids[0]->collider->center() == Vec3{}) {
        shape = solids[0]->shape.shape.get();
    } else {
        const btTransform to_body = body_pose.inverse();
        for (Collider_entry* e : solids) {
            const Collider& c = *e->collider;
            btTransform pose(to_bt(c.transform().rotation()),
                             to_bt(c.transform().transform_point(c.center())));
            b.compound->addChildShape(to_body * pose, e->shape.shape.get());
        }
    }
    for (Collider_entry* e : solids) e->in_body_shape = true;
    b.body->setCollisionShape(shape);
    old_compound.reset();

    // Kind, mass and velocities.
    const bool becomes_dynamic = b.kinematic && !rb.kinematic_;
    const bool becomes_kinematic = !b.kinematic && rb.kinematic_;
    int flags = b.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    if (rb.kinematic_) {
        b.body->setMassProps(0, btVector3(0, 0, 0));
        // Asleep until moved from code (sync_from_transforms wakes it), so that a coin or a
        // resting platform costs no work a step and wakes nothing that rests against it.
        b.body->forceActivationState(ISLAND_SLEEPING);
    } else {
        btVector3 inertia(0, 0, 0);
        if (!solids.empty()) shape->calculateLocalInertia(rb.mass_, inertia);
        if (!(inertia.x() > 0 && inertia.y() > 0 && inertia.z() > 0)) {
            // No usable shape: turn like a ball of radius 0.5.
            float i = 0.1f * rb.mass_;
            inertia.setValue(i, i, i);
        }
        b.body->setMassProps(rb.mass_, inertia);
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0);
    }
    b.body->updateInertiaTensor();
    if (becomes_dynamic || becomes_kinematic) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
    if (becomes_kinematic || (rb.kinematic_ && !b.in_world)) {
        btTransform pose = world_pose(rb.transform());
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.chain_revision = chain_stamp(rb.transform());
    }
    b.kinematic = rb.kinematic_;
    b.layer = rb.object().layer();
    b.no_self_collision_root = nullptr;
    if (!rb.self_collision_) {
        const Transform* root = &rb.transform();
        while (root->parent()) root = root->parent();
        b.no_self_collision_root = root;
    }
    b.dirty = false;

    // A kinematic body of triggers alone (a coin) has nothing for Bullet to move or collide:
    // its triggers have objects of their own, so it stays out unless a joint holds it.
    const bool joined = std::any_of(joints_.begin(), joints_.end(), [&](const auto& j) {
        return j->joint->object().template get_component<Rigid_body>() == &rb ||
               (j->joint->has_connected_ && j->joint->connected_.get() == &rb);
    });
    if (!b.kinematic || !solids.empty() || joined) add_body_to_world(b);
    update_gravity(b);
    update_ccd(b);
}

void World_impl::add_body_to_world(Body_entry& b) {
    const int group = b.kinematic ? k_group_fixed : k_group_dynamic;
    world_->addRigidBody(b.body.get(), group, k_mask_all);
    b.in_world = true;
}

void World_impl::update_gravity(Body_entry& b) {
    int flags = b.body->getFlags();
    if (b.rb->use_gravity_) {
        b.body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(to_bt(gravity_));
    } else {
        b.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
}

void World_impl::update_ccd(Body_entry& b) {
    btVector3 lo, hi;
    b.body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    float thin = std::min({half.x(), half.y(), half.z()});
    const bool on = b.rb->continuous_ && !b.kinematic && !b.shape_parts.empty() && thin > 0;
    // Sweep once a step moves the body by more than its half thickness, with a sphere a little
    // smaller than that, so that it stops at the surface of what it would pass through.
    b.body->setCcdMotionThreshold(on ? thin : 0);
    b.body->setCcdSweptSphereRadius(on ? 0.8f * thin : 0);
    if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
        proxy->m_collisionFilterMask = on ? k_group_fixed : k_mask_all;
}

}  // namespace platform::detail
