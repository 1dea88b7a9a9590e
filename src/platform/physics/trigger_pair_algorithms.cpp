#include "platform/physics/trigger_pair_algorithms.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btConvexPenetrationDepthSolver.h>

namespace platform {

// Called once GJK found the cores overlapping (or could not tell): the pair penetrates, by some
// depth the caller does not need. A hair's depth along the line from B's centre to A's (Bullet's
// normals point from B toward A) keeps the result valid: Bullet takes the answer when the axis
// it gets back is nonzero and the distance negative.
struct Trigger_pair_algorithms::Sign_only_depth : btConvexPenetrationDepthSolver {
    bool calcPenDepth(btSimplexSolverInterface&, const btConvexShape*, const btConvexShape*,
                      const btTransform& a, const btTransform& b, btVector3& v, btVector3& pa,
                      btVector3& pb, btIDebugDraw*) override {
        const btVector3 between = a.getOrigin() - b.getOrigin();
        v = between.fuzzyZero() ? btVector3(0, 1, 0) : between.normalized();
        pa = a.getOrigin();
        pb = pa + v * btScalar(1e-4);
        return true;
    }
};

Trigger_pair_algorithms::Trigger_pair_algorithms(btCollisionConfiguration& config)
    : config_(config), depth_(std::make_unique<Sign_only_depth>()) {
    convex_ = std::make_unique<btConvexConvexAlgorithm::CreateFunc>(depth_.get());
    // A capsule and a box meet through the configuration's general convex test.
    stock_convex_ = config_.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE,
                                                            BOX_SHAPE_PROXYTYPE);
}

Trigger_pair_algorithms::~Trigger_pair_algorithms() = default;

btCollisionAlgorithm* Trigger_pair_algorithms::make(btCollisionAlgorithmConstructionInfo& info,
                                                    const btCollisionObjectWrapper* a,
                                                    const btCollisionObjectWrapper* b) const {
    if (a->getCollisionObject()->hasContactResponse() &&
        b->getCollisionObject()->hasContactResponse())
        return nullptr;
    const int ta = a->getCollisionShape()->getShapeType();
    const int tb = b->getCollisionShape()->getShapeType();
    if (config_.getCollisionAlgorithmCreateFunc(ta, tb) != stock_convex_) return nullptr;
    return convex_->CreateCollisionAlgorithm(info, a, b);
}

}  // namespace platform
