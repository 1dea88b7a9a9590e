// Registration of bodies, colliders and joints with the Bullet world.

#include "platform/physics/world_impl.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/physics/trigger_pair_algorithms.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace platform::detail {
namespace {

constexpr float k_default_margin = 0.04f;
// Contact manifolds and pair algorithms in Bullet's pools.
constexpr int k_pool_size = 1024;

float max_abs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

btVector3 to_bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion to_bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 from_bt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quat from_bt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

btTransform world_pose(const Transform& t) {
    return btTransform(to_bt(t.rotation()), to_bt(t.position()));
}

std::uint64_t chain_stamp(const Transform& t) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* p = &t; p; p = p->parent()) {
        h = (h ^ reinterpret_cast<std::uintptr_t>(p)) * 1099511628211ull;
        h = (h ^ p->revision()) * 1099511628211ull;
    }
    return h;
}

// Bullet skips pairs of two sleeping objects. Triggers sleep (nothing of Bullet's needs to touch
// them a step: they are placed when they move) yet must still see the sleeping bodies in them.
// Their pairs are tested for overlap alone (Trigger_pair_algorithms).
struct World_impl::Trigger_dispatcher : btCollisionDispatcher {
    explicit Trigger_dispatcher(btCollisionConfiguration* config)
        : btCollisionDispatcher(config), trigger_pairs(*config) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (a->hasContactResponse() && b->hasContactResponse())
            return btCollisionDispatcher::needsCollision(a, b);
        return a->checkCollideWith(b) && b->checkCollideWith(a);
    }
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a,
                                        const btCollisionObjectWrapper* b,
                                        btPersistentManifold* shared,
                                        ebtDispatcherQueryType type) override {
        if (type == BT_CONTACT_POINT_ALGORITHMS) {
            btCollisionAlgorithmConstructionInfo info;
            info.m_dispatcher1 = this;
            info.m_manifold = shared;
            if (btCollisionAlgorithm* own = trigger_pairs.make(info, a, b)) return own;
        }
        return btCollisionDispatcher::findAlgorithm(a, b, shared, type);
    }
    Trigger_pair_algorithms trigger_pairs;
};

// Pairs that can touch: layers that collide, never two triggers or two parts of one body, a
// trigger only with something that has a body, two solids only when one of them is dynamic.
struct World_impl::Filter : btOverlapFilterCallback {
    const World_impl* world = nullptr;

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<Bt_owner*>(
            static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<Bt_owner*>(
            static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!a || !b) return false;
        int la = a->collider ? a->collider->layer : a->body->layer;
        int lb = b->collider ? b->collider->layer : b->body->layer;
        if (!world->layers_collide(la, lb)) return false;
        bool ta = a->collider && a->collider->trigger;
        bool tb = b->collider && b->collider->trigger;
        if (ta && tb) return false;
        if (a->body && a->body == b->body) return false;
        if (a->body && b->body && a->body->no_self_collision_root &&
            a->body->no_self_collision_root == b->body->no_self_collision_root)
            return false;
        if (ta || tb) return a->body || b->body;
        return (a->body && !a->body->kinematic) || (b->body && !b->body->kinematic);
    }
};

btDiscreteDynamicsWorld& World_impl::bt_world() {
    return *world_;
}

World_impl::World_impl(Engine& engine) : engine_(&engine) {
    filter_ = std::make_unique<Filter>();
    filter_->world = this;
    make_bullet_world();
    // A fixed body of this world for joints to the world (Bullet's shared one is process-wide).
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
    fixed_body_ = std::make_unique<btRigidBody>(info);
    matrix_.fill(0xffffffffu);
}

void World_impl::make_bullet_world() {
    if (!config_) {
        // Bullet's default pools hold 4096 contact manifolds and pair algorithms, megabytes
        // that are written through when made; levels need far fewer, and past the pool Bullet
        // takes memory from the heap.
        btDefaultCollisionConstructionInfo pools;
        pools.m_defaultMaxPersistentManifoldPoolSize = k_pool_size;
        pools.m_defaultMaxCollisionAlgorithmPoolSize = k_pool_size;
        config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
        dispatcher_ = std::make_unique<Trigger_dispatcher>(config_.get());
    }
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<Bt_world>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                        config_.get());
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Bounding boxes of sleeping and static objects stay as they are; whatever moves them from
    // code updates them there (sync_from_transforms, place_own_object).
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(to_bt(gravity_));
}

void World_impl::drop_everything() {
    ++membership_revision_;
    // Every pair in one pass, so that the world's end has no pairs to walk for each object.
    struct Drop_all : btOverlapCallback {
        bool processOverlap(btBroadphasePair&) override { return true; }
    } drop_all;
    world_->getPairCache()->processAllOverlappingPairs(&drop_all, dispatcher_.get());
    for (auto& j : joints_) {
        unlink_joint(*j);
        j->joint->entry_ = nullptr;
    }
    for (auto& b : bodies_) b->rb->entry_ = nullptr;
    for (auto& c : colliders_) c->collider->entry_ = nullptr;
    const int iterations = solver_iterations();
    // The world goes before the objects it holds, its parts after it. The dispatcher and its
    // pools stay for the next world.
    world_.reset();
    // With every pair and object gone no algorithm owns a manifold, yet Bullet can leave one
    // behind in the dispatcher's list (seen after a scene change in flight); the next world's
    // solver would walk it into the freed bodies.
    while (dispatcher_->getNumManifolds() > 0)
        dispatcher_->releaseManifold(dispatcher_->getManifoldByIndexInternal(0));
    solver_.reset();
    broadphase_.reset();
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    by_serial_.clear();
    ++entries_dropped_;
    touching_.clear();
    touching_next_.clear();
    make_bullet_world();
    set_solver_iterations(iterations);
}

World_impl::~World_impl() {
    for (auto& j : joints_) {
        unlink_joint(*j);
        j->joint->entry_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->in_world) world_->removeRigidBody(b->body.get());
        b->rb->entry_ = nullptr;
    }
    for (auto& c : colliders_) {
        if (c->object) world_->removeCollisionObject(c->object.get());
        c->collider->entry_ = nullptr;
    }
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    world_.reset();
}

// --- Bodies ----------------------------------------------------------------------------------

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

// --- Colliders ------------------------------------------------------------------------------

Body_entry* World_impl::body_for(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->object().components())
            if (auto* rb = dynamic_cast<Rigid_body*>(comp.get()); rb && rb->entry_)
                return rb->entry_;
    return nullptr;
}

void World_impl::reattach_colliders_under(Scene_object& root) {
    for (Collider* c : root.get_components_in_children<Collider>(true)) {
        Collider_entry* e = c->entry_;
        if (!e) continue;
        Body_entry* body = body_for(*c);
        if (body == e->body) continue;
        drop_collider_entry(e, true);
        make_collider_entry(*c, body);
    }
}

void World_impl::add_collider(Collider& c) {
    if (c.entry_) return;
    make_collider_entry(c, body_for(c));
}

void World_impl::remove_collider(Collider& c) {
    if (c.entry_) drop_collider_entry(c.entry_, true);
}

Collider_entry* World_impl::make_collider_entry(Collider& c, Body_entry* body) {
    ++membership_revision_;
    auto entry = std::make_unique<Collider_entry>();
    Collider_entry& e = *entry;
    e.collider = &c;
    e.serial = next_serial_++;
    e.body = body;
    e.trigger = c.trigger_;
    e.layer = c.object().layer();
    e.owner.body = body;
    e.shape = build_shape(c);
    if (e.trigger || !body) e.owner.collider = &e;
    make_own_object(e);
    c.entry_ = &e;
    by_serial_[e.serial] = &e;
    colliders_.push_back(std::move(entry));
    if (body) {
        body->attached.push_back(&e);
        if (!e.trigger) mark_dirty(*body);
    }
    return &e;
}

void World_impl::drop_collider_entry(Collider_entry* e, bool rebuild) {
    ++membership_revision_;
    if (!e) return;
    e->collider->entry_ = nullptr;
    if (e->object) world_->removeCollisionObject(e->object.get());
    if (Body_entry* b = e->body) {
        std::erase(b->attached, e);
        // The body's shape holds this collider's shape: rebuild it before the shape goes.
        if (e->in_body_shape && rebuild) rebuild_body(*b);
    }
    by_serial_.erase(e->serial);
    ++entries_dropped_;
    auto it =
        std::find_if(colliders_.begin(), colliders_.end(), [&](auto& p) { return p.get() == e; });
    colliders_.erase(it);
}

void World_impl::collider_changed(Collider& c) {
    ++membership_revision_;
    Collider_entry* e = c.entry_;
    if (!e) return;
    if (e->trigger != c.trigger_) {
        // A new kind of collider: its contacts end without reports and begin anew.
        Body_entry* body = e->body;
        drop_collider_entry(e, true);
        make_collider_entry(c, body);
        return;
    }
    Shape_data old = std::move(e->shape);  // in use until the objects let go of it
    e->shape = build_shape(c);
    if (e->object) {
        world_->removeCollisionObject(e->object.get());
        e->object.reset();
    }
    make_own_object(*e);
    if (e->body && !e->trigger) rebuild_body(*e->body);
}

void World_impl::make_own_object(Collider_entry& e) {
    if (!e.owner.collider || !e.shape.shape) return;
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.shape.get());
    e.object->setUserPointer(&e.owner);
    int flags =
        e.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setCollisionFlags(flags);
    // Triggers look for overlaps every step, sleeping bodies included (Trigger_dispatcher), and
    // are placed when they move: asleep, Bullet leaves them alone otherwise. Static solids only
    // wake when moved from code.
    e.object->forceActivationState(ISLAND_SLEEPING);
    place_own_object(e);
    world_->addCollisionObject(e.object.get(), k_group_fixed, k_mask_all);
}

Shape_data World_impl::build_shape(const Collider& c) const {
    Shape_data d;
    const Vec3 s = c.transform().lossy_scale();
    switch (c.kind()) {
        case Collider::Kind::box: {
            Vec3 size = static_cast<const Box_collider&>(c).size();
            btVector3 half(std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
                           std::fabs(size.z * s.z) * 0.5f);
            half.setMax(btVector3(1e-3f, 1e-3f, 1e-3f));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin lies inside the box; keep it within thin boxes.
            box->setMargin(
                std::min(k_default_margin, 0.5f * std::min({half.x(), half.y(), half.z()})));
            d.shape = std::move(box);
            break;
        }
        case Collider::Kind::sphere: {
            float r = static_cast<const Sphere_collider&>(c).radius();
            float k = std::max(max_abs(s.x, s.y), std::fabs(s.z));
            d.shape = std::make_unique<btSphereShape>(std::max(1e-3f, r * k));
            break;
        }
        case Collider::Kind::capsule: {
            const auto& cap = static_cast<const Capsule_collider&>(c);
            int axis = cap.direction();
            float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            float across = axis == 0   ? max_abs(s.y, s.z)
                           : axis == 1 ? max_abs(s.x, s.z)
                                       : max_abs(s.x, s.y);
            float r = std::max(1e-3f, cap.radius() * across);
            float h = std::max(0.0f, cap.height() * std::fabs(along) - 2 * r);
            if (axis == 0) {
                d.shape = std::make_unique<btCapsuleShapeX>(r, h);
            } else if (axis == 2) {
                d.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            } else {
                d.shape = std::make_unique<btCapsuleShape>(r, h);
            }
            break;
        }
        case Collider::Kind::mesh: {
            const auto& mesh = static_cast<const Mesh_collider&>(c);
            const auto& v = mesh.vertices();
            const auto& idx = mesh.indices();
            if (idx.size() < 3) break;
            for (std::uint32_t i : idx) {
                if (i >= v.size()) {
                    log_error("mesh collider on '" + c.object().name() + "': vertex index " +
                              std::to_string(i) + " is beyond its " + std::to_string(v.size()) +
                              " vertices; the mesh is left out");
                    return d;
                }
            }
            d.vertices.reserve(v.size() * 3);
            for (Vec3 p : v) {
                d.vertices.push_back(p.x * s.x);
                d.vertices.push_back(p.y * s.y);
                d.vertices.push_back(p.z * s.z);
            }
            d.indices.assign(idx.begin(), idx.end() - static_cast<std::ptrdiff_t>(idx.size() % 3));
            d.arrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(d.indices.size() / 3), d.indices.data(),
                3 * static_cast<int>(sizeof(int)), static_cast<int>(v.size()), d.vertices.data(),
                3 * static_cast<int>(sizeof(btScalar)));
            d.shape = std::make_unique<btBvhTriangleMeshShape>(d.arrays.get(), true);
            break;
        }
    }
    return d;
}

void World_impl::place_own_object(Collider_entry& e) {
    const Collider& c = *e.collider;
    btTransform pose(to_bt(c.transform().rotation()),
                     to_bt(c.transform().transform_point(c.center())));
    e.object->setWorldTransform(pose);
    e.object->setInterpolationWorldTransform(pose);
    e.chain_revision = chain_stamp(c.transform());
    if (e.object->getBroadphaseHandle()) {
        // Moved from code: let it meet sleeping bodies again.
        if (!e.body && !e.trigger) e.object->forceActivationState(ACTIVE_TAG);
        world_->updateSingleAabb(e.object.get());
    }
}

// --- Joints ---------------------------------------------------------------------------------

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

// --- Settings -------------------------------------------------------------------------------

void World_impl::set_gravity(Vec3 g) {
    gravity_ = g;
    world_->setGravity(to_bt(g));
    for (auto& b : bodies_) update_gravity(*b);
}

void World_impl::set_layers_collide(int a, int b, bool on) {
    std::uint32_t bit_a = 1u << a, bit_b = 1u << b;
    if (on) {
        matrix_[a] |= bit_b;
        matrix_[b] |= bit_a;
    } else {
        matrix_[a] &= ~bit_b;
        matrix_[b] &= ~bit_a;
    }
    // Existing pairs are filtered again: every object re-enters the broadphase.
    for (auto& body : bodies_) body->dirty = true;
    for (auto& e : colliders_) e->refilter = true;
    pending_rebuilds_ = true;
}

int World_impl::solver_iterations() const {
    return world_->getSolverInfo().m_numIterations;
}

void World_impl::set_solver_iterations(int n) {
    world_->getSolverInfo().m_numIterations = std::max(1, n);
}

}  // namespace platform::detail
