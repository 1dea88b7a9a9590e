// The physics step, its transform sync and contact reports, and the queries.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/physics/world_impl.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace platform::detail {
namespace {
// Seconds for which a broken solid contact still counts as touching.
constexpr float k_contact_grace = 0.05f;
}  // namespace

void World_impl::flush() {
    // Most steps have nothing to do here: layers are compared only after some object's layer
    // changed, and bodies and colliders are visited only once one was marked.
    if (engine_->layer_changes() != layer_changes_seen_) {
        layer_changes_seen_ = engine_->layer_changes();
        for (auto& b : bodies_) {
            if (b->rb->object().layer() == b->layer) continue;
            b->dirty = true;
            pending_rebuilds_ = true;
        }
        for (auto& e : colliders_) {
            if (e->collider->object().layer() == e->layer) continue;
            e->refilter = true;
            pending_rebuilds_ = true;
        }
    }
    if (pending_rebuilds_) {
        pending_rebuilds_ = false;
        ++membership_revision_;
        for (auto& b : bodies_)
            if (b->dirty) rebuild_body(*b);
        for (auto& e : colliders_) {
            if (!e->refilter) continue;
            e->layer = e->collider->object().layer();
            e->refilter = false;
            if (e->object) {
                // Re-entering the broadphase filters its pairs again.
                world_->removeCollisionObject(e->object.get());
                world_->addCollisionObject(e->object.get(), k_group_fixed, k_mask_all);
            }
        }
    }
    relink_joints();
}

void World_impl::sync_from_transforms() {
    // Queries sync first, often many a step: when no transform has changed since the last walk
    // and no object has joined or changed, there is nothing to find.
    const std::uint64_t changes = Transform::changes_on_this_thread();
    if (changes == synced_changes_ && membership_revision_ == synced_membership_) return;
    synced_changes_ = changes;
    synced_membership_ = membership_revision_;
    for (auto& bp : bodies_) {
        Body_entry& b = *bp;
        const Transform& t = b.rb->transform();
        if (b.kinematic) {
            // Bullet turns the change of pose into the velocity with which it pushes others.
            std::uint64_t stamp = chain_stamp(t);
            if (stamp == b.chain_revision) continue;
            b.chain_revision = stamp;
            b.body->setWorldTransform(world_pose(t));
            if (!b.in_world) continue;
            b.body->activate(true);
            world_->updateSingleAabb(b.body.get());
        } else if (t.revision() != b.own_revision) {
            // Moved from code: the body jumps there and keeps its velocity.
            btTransform pose = world_pose(t);
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
            b.own_revision = t.revision();
            b.chain_revision = chain_stamp(t);
            world_->updateSingleAabb(b.body.get());
        }
    }
    for (auto& e : colliders_) {
        if (!e->object) continue;
        if (chain_stamp(e->collider->transform()) != e->chain_revision) place_own_object(*e);
    }
}

void World_impl::step(float dt) {
    flush();
    sync_from_transforms();
    for (auto& bp : bodies_) {
        Body_entry& b = *bp;
        Rigid_body& rb = *b.rb;
        if (!b.kinematic && rb.pending_force_ != Vec3{}) {
            b.body->applyCentralForce(to_bt(rb.pending_force_));
            b.body->activate(true);
        }
        rb.pending_force_ = {};
        b.velocity_before = b.body->getLinearVelocity();
    }
    step_ = dt;
    // No substeps: exactly one simulation step of `dt`.
    const auto bullet_start = std::chrono::steady_clock::now();
    world_->stepSimulation(dt, 0, dt);
    bullet_step_seconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - bullet_start).count();
    ++steps_;
    for (auto& bp : bodies_) {
        Body_entry& b = *bp;
        if (b.kinematic || !b.body->isActive()) continue;
        const Rigid_body& rb = *b.rb;
        if (rb.drag_ > 0)
            b.body->setLinearVelocity(b.body->getLinearVelocity() / (1 + rb.drag_ * dt));
        if (rb.angular_drag_ > 0)
            b.body->setAngularVelocity(b.body->getAngularVelocity() / (1 + rb.angular_drag_ * dt));
    }
    write_back();
    collect_contacts();
    deliver_reports();
}

void World_impl::write_back() {
    for (auto& bp : bodies_) {
        Body_entry& b = *bp;
        if (b.kinematic) continue;
        Transform& t = b.rb->transform();
        // A sleeping body has not moved, but a parent that moved would carry it along.
        if (!b.body->isActive() && (!t.parent() || chain_stamp(t) == b.chain_revision)) continue;
        const btTransform& pose = b.body->getWorldTransform();
        t.set_position(from_bt(pose.getOrigin()));
        t.set_rotation(from_bt(pose.getRotation()));
        b.own_revision = t.revision();
        b.chain_revision = chain_stamp(t);
    }
}

Collider_entry* World_impl::find(std::uint64_t serial) const {
    auto it = by_serial_.find(serial);
    return it == by_serial_.end() ? nullptr : it->second;
}

Collider_entry* World_impl::collider_of_point(const btCollisionObject* o, int index) const {
    auto* owner = static_cast<const Bt_owner*>(o->getUserPointer());
    if (!owner) return nullptr;
    if (owner->collider) return owner->collider;
    const auto& parts = owner->body->shape_parts;
    if (parts.size() == 1) return parts[0];
    if (index >= 0 && static_cast<size_t>(index) < parts.size())
        return parts[static_cast<size_t>(index)];
    return nullptr;
}

namespace {

// A sweep's point on B is the centre of the swept sphere where it met B, and its point on A the
// body's origin where the sweep began. On B the surface lies a sphere radius back along the
// normal; on A it is the body's own outermost point toward B there (a convex shape), else the
// swept sphere's. Points of other contacts are likewise where the step found them.
void sweep_points_to_surfaces(const btPersistentManifold& m, const btManifoldPoint& pt,
                              btVector3& on_a, btVector3& on_b, float& gap) {
    const btCollisionObject& a = *m.getBody0();
    const btVector3& n = pt.m_normalWorldOnB;
    const btVector3 origin = on_a;
    on_b -= n * a.getCcdSweptSphereRadius();
    on_a = on_b + n * pt.getDistance();
    if (const btCollisionShape* shape = a.getCollisionShape(); shape && shape->isConvex()) {
        const btMatrix3x3& basis = a.getWorldTransform().getBasis();
        const btVector3 toward_b = basis.transpose() * -n;
        on_a = origin +
               basis * static_cast<const btConvexShape*>(shape)->localGetSupportingVertex(toward_b);
    }
    gap = static_cast<float>((on_a - on_b).dot(n));
}

}  // namespace

void World_impl::collect_contacts() {
    records_.clear();
    points_.clear();
    reports_.clear();
    // The solver acts on points that are about to touch, before they overlap.
    auto acting = [](const btManifoldPoint& pt) {
        return pt.getDistance() < 0 || pt.getAppliedImpulse() > 0;
    };
    predictive_.clear();
    const auto& sweeps = world_->predictive_manifolds();
    for (int i = 0; i < sweeps.size(); ++i) predictive_.push_back(sweeps[i]);
    std::sort(predictive_.begin(), predictive_.end());
    bool is_predictive = false;
    auto add = [&](Collider_entry* c0, Collider_entry* c1, const btPersistentManifold* m, int point,
                   bool act) {
        if (!c0 || !c1 || c0 == c1) return;
        const bool swapped = c1->serial < c0->serial;
        if (swapped) std::swap(c0, c1);
        records_.push_back(
            {{c0->serial, c1->serial}, c0, c1, m, point, swapped, act, is_predictive});
    };
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        is_predictive = !predictive_.empty() &&
                        std::binary_search(predictive_.begin(), predictive_.end(), m);
        Collider_entry* c0 = collider_of_point(m->getBody0(), -1);
        Collider_entry* c1 = collider_of_point(m->getBody1(), -1);
        if (c0 && c1) {
            bool act = false;
            for (int p = 0; p < n && !act; ++p) act = acting(m->getContactPoint(p));
            add(c0, c1, m, -1, act);
            continue;
        }
        // A body of several colliders: each point names its part.
        for (int p = 0; p < n; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            add(collider_of_point(m->getBody0(), pt.m_index0),
                collider_of_point(m->getBody1(), pt.m_index1), m, p, acting(pt));
        }
    }
    // Records in key order, those of one key in the order made (their points' order): an
    // order of keys and indices, so that sorting moves no records.
    order_.resize(records_.size());
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i] = {records_[i].key, static_cast<std::uint32_t>(i)};
    std::sort(order_.begin(), order_.end());

    auto copy_points = [&](const Pair_record& r) {
        auto copy = [&](const btManifoldPoint& pt) {
            btVector3 on_a = pt.getPositionWorldOnA(), on_b = pt.getPositionWorldOnB();
            float gap = pt.getDistance();
            if (r.predictive) sweep_points_to_surfaces(*r.manifold, pt, on_a, on_b, gap);
            if (r.swapped) {
                points_.push_back({on_b, on_a, -pt.m_normalWorldOnB, gap});
            } else {
                points_.push_back({on_a, on_b, pt.m_normalWorldOnB, gap});
            }
        };
        if (r.point >= 0) {
            copy(r.manifold->getContactPoint(r.point));
        } else {
            for (int p = 0; p < r.manifold->getNumContacts(); ++p)
                copy(r.manifold->getContactPoint(p));
        }
    };
    // A solid contact broken for a moment (a body rocking on its contacts, or one part of a
    // compound body lifting by a hair, which drops Bullet's points at once) and touching again
    // is the same contact.
    const long long grace_steps = std::max(1L, std::lround(std::ceil(k_contact_grace / step_)));
    auto no_longer_seen = [&](const Pair_state& s) {
        Collider_entry* ea = find(s.key.a);
        Collider_entry* eb = find(s.key.b);
        const bool present = ea && eb;
        if (!s.trigger && present && steps_ - s.last_touch < grace_steps) {
            touching_next_.push_back(s);
        } else if (s.trigger && present) {
            // Ended overlaps report an exit only while both colliders are still in the world.
            reports_.push_back({Report_kind::trigger_exit, s.key, 0, 0, ea, eb});
        }
    };
    // This step's pairs and those that touched after the last step, both in key order, walked
    // together: what they make (the pairs touching now, the reports) comes out in key order.
    // A pair begins to touch at its first acting point and touches while Bullet keeps any point
    // of it, so that a resting contact does not flicker.
    touching_next_.clear();
    size_t t = 0;
    for (size_t i = 0; i < order_.size();) {
        const Pair_record& r = records_[order_[i].index];
        size_t end = i;
        bool act = false;
        while (end < order_.size() && order_[end].key == r.key)
            act |= records_[order_[end++].index].acting;
        while (t < touching_.size() && touching_[t].key < r.key) no_longer_seen(touching_[t++]);
        const bool before = t < touching_.size() && touching_[t].key == r.key;
        if (act || before) {
            const bool trigger = r.ea->trigger || r.eb->trigger;
            touching_next_.push_back({r.key, trigger, steps_});
            if (!before && trigger) {
                reports_.push_back({Report_kind::trigger_enter, r.key, 0, 0, r.ea, r.eb});
            } else if (!before) {
                const size_t first = points_.size();
                for (size_t k = i; k < end; ++k) copy_points(records_[order_[k].index]);
                reports_.push_back({Report_kind::collision_enter, r.key, first,
                                    points_.size() - first, r.ea, r.eb});
            } else if (trigger) {
                reports_.push_back({Report_kind::trigger_stay, r.key, 0, 0, r.ea, r.eb});
            }
        }
        if (before) ++t;
        i = end;
    }
    while (t < touching_.size()) no_longer_seen(touching_[t++]);
    std::swap(touching_, touching_next_);

    // Points of a trigger pair are kept by nothing but us, and Bullet would keep a point that
    // moves deeper along its normal long after the overlap ended: start afresh each step.
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse())
            m->clearManifold();
    }
}

bool World_impl::reportable(const Collider_entry* e) const {
    if (!e) return false;
    const Collider& c = *e->collider;
    if (!c.is_active_and_enabled() || c.destroy_pending() || c.object().destroy_pending())
        return false;
    return !e->body || !e->body->rb->destroy_pending();
}

void World_impl::deliver_reports() {
    const std::uint64_t dropped_at_collect = entries_dropped_;
    for (const Report& r : reports_) {
        const unsigned hook = r.kind == Report_kind::collision_enter ? hook_collision_enter
                              : r.kind == Report_kind::trigger_enter ? hook_trigger_enter
                              : r.kind == Report_kind::trigger_stay  ? hook_trigger_stay
                                                                     : hook_trigger_exit;
        for (int side = 0; side < 2; ++side) {
            const std::uint64_t self_serial = side == 0 ? r.key.a : r.key.b;
            const std::uint64_t other_serial = side == 0 ? r.key.b : r.key.a;
            // The entries found when the report was made, unless a hook has taken some collider
            // out of the world since.
            Collider_entry* self = nullptr;
            Collider_entry* other = nullptr;
            auto present = [&] {
                if (entries_dropped_ == dropped_at_collect) {
                    self = side == 0 ? r.ea : r.eb;
                    other = side == 0 ? r.eb : r.ea;
                } else {
                    self = find(self_serial);
                    other = find(other_serial);
                }
                return self && other;
            };
            auto valid = [&] { return present() && reportable(self) && reportable(other); };
            if (!present()) break;

            // The collider's object hears it, and the body's object when that is another one.
            // Most reports (a body resting in a trigger) have no listener on one side or both.
            Scene_object* receivers[2] = {&self->collider->object(), nullptr};
            if (self->body && &self->body->rb->object() != receivers[0])
                receivers[1] = &self->body->rb->object();
            bool heard = false;
            for (Scene_object* o : receivers)
                for (size_t i = 0; o && !heard && o->may_handle(Hook_bits(hook)) &&
                                   i < o->components().size();
                     ++i)
                    heard = o->components()[i]->handles(Hook_bits(hook));
            if (!heard) continue;
            if (!valid()) break;

            Collision collision;
            if (r.kind == Report_kind::collision_enter) {
                collision.collider = other->collider;
                collision.rigid_body = other->body ? other->body->rb : nullptr;
                collision.object = collision.rigid_body ? &collision.rigid_body->object()
                                                        : &other->collider->object();
                for (size_t i = r.first_point; i < r.first_point + r.point_count; ++i) {
                    const Point_data& p = points_[i];
                    if (side == 0) {
                        collision.contacts.push_back(
                            {from_bt(p.on_b), from_bt(p.normal_b_to_a), p.distance});
                    } else {
                        collision.contacts.push_back(
                            {from_bt(p.on_a), from_bt(-p.normal_b_to_a), p.distance});
                    }
                }
                btVector3 v_self = self->body ? self->body->velocity_before : btVector3(0, 0, 0);
                btVector3 v_other = other->body ? other->body->velocity_before : btVector3(0, 0, 0);
                collision.relative_velocity = from_bt(v_self - v_other);
            }
            Collider* other_collider = other->collider;

            bool stop = false;
            for (Scene_object* o : receivers) {
                if (!o || stop) continue;
                const auto& components = o->components();
                for (size_t i = 0; i < components.size(); ++i) {
                    Component& c = *components[i];
                    if (!c.handles(Hook_bits(hook)) || !c.is_active_and_enabled()) continue;
                    switch (r.kind) {
                        case Report_kind::collision_enter:
                            c.on_collision_enter(collision);
                            break;
                        case Report_kind::trigger_enter:
                            c.on_trigger_enter(*other_collider);
                            break;
                        case Report_kind::trigger_stay:
                            c.on_trigger_stay(*other_collider);
                            break;
                        case Report_kind::trigger_exit:
                            c.on_trigger_exit(*other_collider);
                            break;
                    }
                    // A hook may have taken either collider out of the world.
                    if (!valid()) {
                        stop = true;
                        break;
                    }
                }
            }
            if (stop) break;
        }
    }
}

// --- Queries --------------------------------------------------------------------------------

namespace {

struct Ray_callback : btCollisionWorld::ClosestRayResultCallback {
    Ray_callback(const btVector3& from, const btVector3& to, Layer_mask mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}

    bool wanted(const Collider_entry* e) const {
        return e && ((mask >> e->layer) & 1u) && (triggers || !e->trigger);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* owner = static_cast<const Bt_owner*>(o->getUserPointer());
        if (!owner) return false;
        if (owner->collider) return wanted(owner->collider);
        // Its parts are checked one by one when hit; a body none of whose parts is wanted
        // cannot give a hit, so its shapes are not cast against at all.
        const auto& parts = owner->body->shape_parts;
        return std::any_of(parts.begin(), parts.end(),
                           [this](const Collider_entry* e) { return wanted(e); });
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        auto* owner = static_cast<const Bt_owner*>(r.m_collisionObject->getUserPointer());
        const Collider_entry* e = owner->collider;
        if (!e) {
            const auto& parts = owner->body->shape_parts;
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            if (parts.size() == 1) {
                e = parts[0];
            } else if (child >= 0 && static_cast<size_t>(child) < parts.size()) {
                e = parts[static_cast<size_t>(child)];
            }
        }
        if (!wanted(e)) return m_closestHitFraction;
        hit = e;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }

    Layer_mask mask;
    bool triggers;
    const Collider_entry* hit = nullptr;
};

}  // namespace

const World_impl::Cast_candidates& World_impl::cast_candidates(Layer_mask mask, bool triggers) {
    // A handful of objects on the layers asked (an enemy's sight looks for walls only): casting
    // at each is far cheaper than walking Bullet's tree of every object.
    constexpr size_t k_few = 32;
    Cast_candidates& c = cast_candidates_;
    if (c.revision == membership_revision_ && c.mask == mask && c.triggers == triggers) return c;
    c.revision = membership_revision_;
    c.mask = mask;
    c.triggers = triggers;
    c.objects.clear();
    c.few = false;
    const Ray_callback wanted_by(btVector3(0, 0, 0), btVector3(0, 0, 0), mask, triggers);
    for (auto& e : colliders_) {
        if (!e->object || !e->object->getBroadphaseHandle() || !wanted_by.wanted(e.get())) continue;
        if (c.objects.size() == k_few) return c;
        c.objects.push_back(e->object.get());
    }
    for (auto& b : bodies_) {
        if (!b->in_world || !b->body->getBroadphaseHandle() ||
            !wanted_by.needsCollision(b->body->getBroadphaseHandle()))
            continue;
        if (c.objects.size() == k_few) return c;
        c.objects.push_back(b->body.get());
    }
    c.few = true;
    return c;
}

std::optional<Ray_hit> World_impl::ray_test(Vec3 from, Vec3 to, Layer_mask mask,
                                            Query_triggers triggers) {
    flush();
    sync_from_transforms();
    const bool hit_triggers = triggers == Query_triggers::use_global
                                  ? queries_hit_triggers
                                  : triggers == Query_triggers::collide;
    const btVector3 a = to_bt(from), b = to_bt(to);
    if ((b - a).length2() < 1e-12f) return std::nullopt;
    Ray_callback cb(a, b, mask, hit_triggers);
    const Cast_candidates& candidates = cast_candidates(mask, hit_triggers);
    if (candidates.few) {
        // What Bullet's rayTest does for each object its tree finds along the line.
        const btTransform from_pose(btQuaternion::getIdentity(), a), to_pose(btQuaternion::getIdentity(), b);
        for (btCollisionObject* o : candidates.objects) {
            const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            btScalar enter = cb.m_closestHitFraction;
            btVector3 normal;
            if (!btRayAabb(a, b, proxy->m_aabbMin, proxy->m_aabbMax, enter, normal)) continue;
            btCollisionWorld::rayTestSingle(from_pose, to_pose, o, o->getCollisionShape(),
                                            o->getWorldTransform(), cb);
        }
    } else {
        world_->rayTest(a, b, cb);
    }
    if (!cb.hasHit() || !cb.hit) return std::nullopt;
    Ray_hit hit;
    hit.point = from_bt(cb.m_hitPointWorld);
    hit.normal = from_bt(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * (b - a).length();
    hit.collider = cb.hit->collider;
    hit.rigid_body = cb.hit->body ? cb.hit->body->rb : nullptr;
    return hit;
}

std::uint64_t World_impl::pose_hash() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
    };
    auto mix3 = [&](const btVector3& v) {
        mix(v.x());
        mix(v.y());
        mix(v.z());
    };
    for (const auto& b : bodies_) {
        const btTransform& t = b->body->getWorldTransform();
        mix3(t.getOrigin());
        btQuaternion q = t.getRotation();
        mix(q.x());
        mix(q.y());
        mix(q.z());
        mix(q.w());
        mix3(b->body->getLinearVelocity());
        mix3(b->body->getAngularVelocity());
    }
    return h;
}

}  // namespace platform::detail
