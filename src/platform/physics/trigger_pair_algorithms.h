#pragma once
// Trigger pairs need only "overlapping or not" from Bullet, never how deep or where: for a pair
// whose convex test would run GJK and then EPA on a limb deep in a trigger volume, the depth is
// the costliest part of the whole step. These make the same pair test with a depth solver that
// reports penetration without measuring it. The distance keeps its sign, so overlaps begin and
// end at the same steps; only where EPA itself would fail (a graze it cannot measure) does the
// pair now count as overlapping.

#include <memory>

#include <btBulletCollisionCommon.h>

namespace platform {

class Trigger_pair_algorithms {
  public:
    explicit Trigger_pair_algorithms(btCollisionConfiguration& config);
    ~Trigger_pair_algorithms();
    Trigger_pair_algorithms(const Trigger_pair_algorithms&) = delete;
    Trigger_pair_algorithms& operator=(const Trigger_pair_algorithms&) = delete;

    // The algorithm for a trigger pair of these shapes in place of the configuration's own, or
    // null where the configuration's is used as it is (pairs of solids, shapes with their own
    // tests such as two boxes, compounds and meshes, whose children come back here one by one).
    btCollisionAlgorithm* make(btCollisionAlgorithmConstructionInfo& info,
                               const btCollisionObjectWrapper* a,
                               const btCollisionObjectWrapper* b) const;

  private:
    struct Sign_only_depth;
    btCollisionConfiguration& config_;
    std::unique_ptr<Sign_only_depth> depth_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> convex_;
    btCollisionAlgorithmCreateFunc* stock_convex_ = nullptr;
};

}  // namespace platform
