#pragma once
// Internal to engine/physics: the narrow phase of a sphere against a box. Include only from this
// folder's sources.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace engine::detail {

/// Closed-form contact of a sphere with a box, in place of Bullet's general convex solver (GJK and
/// EPA), which this table pays for every ball near any of its boxes. The geometry is the one the
/// general solver sees: the box's core rounded by its collision margin, against the sphere's
/// centre rounded by its radius. One point per step, kept in a persistent manifold as Bullet's own
/// algorithms do (a shared manifold offered by a compound is not used: each pair keeps its own).
///
/// A manifold whose points all press along an axis the sphere's body may not move on, against a
/// static or kinematic box, is left out of the solver: such a contact can carry no impulse (the
/// constraint holds the body) and its friction is already off. It is still reported as a contact.
class SphereBoxAlgorithm : public btActivatingCollisionAlgorithm {
  public:
    SphereBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                       const btCollisionObjectWrapper* w1, bool swapped);
    ~SphereBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* out) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    /// Registered for both orders; `m_swapped` set on the one whose first shape is the box.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override;
    };

  private:
    void excludeConstraintHeldContacts(const btCollisionObject* sphere, const btCollisionObject* box);

    /// Its own, made at the first contact test, sphere first.
    btPersistentManifold* manifold_ = nullptr;
    bool swapped_ = false;
    /// The manifold's own processing threshold, restored once a point may carry an impulse.
    float processingThreshold_ = 0;
};

} // namespace engine::detail
