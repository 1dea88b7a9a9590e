// The Bullet world behind Physics_world: made, emptied and set. Its bodies are registered in
// world_bodies.cpp, colliders in world_colliders.cpp, joints in world_joints.cpp.

#include "platform/physics/world_impl.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/physics/trigger_pair_algorithms.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace platform::detail {
namespace {

// Contact manifolds and pair algorithms in Bullet's pools.
constexpr int k_pool_size = 1024;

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
