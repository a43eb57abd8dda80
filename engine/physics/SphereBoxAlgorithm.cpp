/*
 * Computes the contact between a sphere and a box directly, and keeps it in a manifold owned by
 * the pair. Each test moves the sphere's centre into box space, finds the nearest point of the
 * box's core, and derives a normal, a point and a separation, which go back to world space for
 * Bullet. It then refreshes older points and decides whether the solver may see the manifold. The
 * manifold's order is sphere first whichever way the pair arrives, and the later steps rely on
 * that.
 */
#include "engine/physics/SphereBoxAlgorithm.h"

#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <new>

namespace engine::detail {

SphereBoxAlgorithm::SphereBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                       const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                       bool swapped)
    : btActivatingCollisionAlgorithm(ci, w0, w1), swapped_(swapped) {}

SphereBoxAlgorithm::~SphereBoxAlgorithm() {
    // The manifold comes from the dispatcher and has to go back to it.
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void SphereBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_) manifolds.push_back(manifold_);
}

void SphereBoxAlgorithm::processCollision(const btCollisionObjectWrapper* w0,
                                          const btCollisionObjectWrapper* w1, const btDispatcherInfo&,
                                          btManifoldResult* out) {
    const btCollisionObjectWrapper* sw = swapped_ ? w1 : w0;
    const btCollisionObjectWrapper* bw = swapped_ ? w0 : w1;
    if (!manifold_) {
        manifold_ = m_dispatcher->getNewManifold(sw->getCollisionObject(), bw->getCollisionObject());
        // Saved before `excludeConstraintHeldContacts` can overwrite it, so that the original
        // value can be restored.
        processingThreshold_ = manifold_->getContactProcessingThreshold();
    }
    out->setPersistentManifold(manifold_);

    const auto* sphere = static_cast<const btSphereShape*>(sw->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(bw->getCollisionShape());
    const btTransform& boxPose = bw->getWorldTransform();
    const btVector3 c = boxPose.invXform(sw->getWorldTransform().getOrigin());
    const btVector3& core = box->getHalfExtentsWithoutMargin();
    const btScalar margin = box->getMargin();
    // The core is the box without its margin, so surfaces meet when the centre is margin plus
    // radius from it. With half extent 1, margin 0.04 and radius 0.25, the core ends at 0.96 and
    // reach is 0.29; a centre at x = 1.2 is 0.24 away, giving a separation of -0.05.
    const btScalar reach = margin + sphere->getRadius();
    const btScalar maxSeparation =
        manifold_->getContactBreakingThreshold() + out->m_closestPointDistanceThreshold;

    // In box space: the nearest point of the core, and the normal from the box towards the centre.
    btVector3 q(btClamped(c.x(), -core.x(), core.x()), btClamped(c.y(), -core.y(), core.y()),
                btClamped(c.z(), -core.z(), core.z()));
    btVector3 d = c - q;
    const btScalar len2 = d.length2();
    btVector3 n(0, 0, 0);
    btScalar separation = 0;
    bool touching = true;
    // A zero length has no direction to normalise, so a centre in or on the core takes the other
    // branch.
    if (len2 > 0) {
        const btScalar len = btSqrt(len2);
        separation = len - reach;
        touching = separation <= maxSeparation;
        if (touching) {
            n = d / len;
            q += n * margin;
        }
    } else {
        // Centre inside the core: out through the nearest face (the lowest axis on a tie).
        int axis = 0;
        // Depth of the centre below the nearest core face. With the sizes above and a centre at
        // (0.9, 0, 0), gap is 0.06, the normal is +x and the separation is -0.06 - 0.29 = -0.35.
        btScalar gap = core[0] - btFabs(c[0]);
        for (int i = 1; i < 3; ++i)
            if (core[i] - btFabs(c[i]) < gap) {
                gap = core[i] - btFabs(c[i]);
                axis = i;
            }
        n[axis] = c[axis] < 0 ? btScalar(-1) : btScalar(1);
        separation = -gap - reach;
        // Only the exit axis moves to the outer face; the other two coordinates stay level with
        // the centre.
        q = c;
        q[axis] = n[axis] * (core[axis] + margin);
    }
    if (touching) {
        // The normal is a direction, so it takes the box's rotation without its translation, while
        // the point takes both.
        const btVector3 normal = boxPose.getBasis() * n;
        const btVector3 onBox = boxPose * q;
        // The manifold holds the sphere first: the normal points from the box, the point is on it.
        out->addContactPoint(normal, onBox, separation);
    }
    // Runs even when nothing touches, so that points left from earlier steps are dropped once the
    // surfaces part.
    out->refreshContactPoints();
    excludeConstraintHeldContacts(sw->getCollisionObject(), bw->getCollisionObject());
}

void SphereBoxAlgorithm::excludeConstraintHeldContacts(const btCollisionObject* sphere,
                                                       const btCollisionObject* box) {
    // An empty manifold counts as not held, which restores the saved threshold. One point off the
    // frozen axes is enough to give the whole manifold back to the solver.
    bool held = box->isStaticOrKinematicObject() && manifold_->getNumContacts() > 0;
    for (int k = 0; k < manifold_->getNumContacts() && held; ++k)
        held = isFrozenAlong(sphere, manifold_->getContactPoint(k).m_normalWorldOnB);
    // The solver takes only points at or below the processing threshold.
    manifold_->setContactProcessingThreshold(held ? -BT_LARGE_FLOAT : processingThreshold_);
}

btCollisionAlgorithm*
SphereBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                         const btCollisionObjectWrapper* w0,
                                                         const btCollisionObjectWrapper* w1) {
    // Memory comes from the dispatcher's pool and the object is constructed in place, because
    // Bullet destroys algorithms and frees their memory through the same dispatcher.
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereBoxAlgorithm));
    return new (mem) SphereBoxAlgorithm(ci, w0, w1, m_swapped);
}

} // namespace engine::detail
