#pragma once
// Internal to engine/physics: the Bullet side of PhysicsWorld. Include only from this folder's sources.
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereBoxAlgorithm.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

namespace detail {

inline btVector3 toBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBt(Vector3 p, Quaternion q) {
    return btTransform(toBt(q), toBt(p));
}

/// The body `o` may not move along the axis nearest to `n`.
inline bool isFrozenAlong(const btCollisionObject* o, const btVector3& n) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    if (!rb) return false;
    const btVector3& f = rb->getLinearFactor();
    for (int i = 0; i < 3; ++i)
        if (f[i] == 0 && btFabs(n[i]) > btScalar(0.5)) return true;
    return false;
}

/// Collision filter groups: dynamic bodies meet everything; kinematic bodies meet everything (the
/// pair is reported only for triggers); statics never meet statics.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupKinematic = 4;

struct BodySlot;

/// Bullet state of one Collider.
struct ColliderSlot {
    Collider* collider = nullptr;
    std::uint32_t id = 0;
    /// Built shape: the collider's own, or a compound holding it at the collider's centre.
    std::unique_ptr<btCollisionShape> shape;
    /// The collider's own shape when `shape` is the compound around it.
    std::unique_ptr<btCollisionShape> inner;
    /// Own object when this collider is not the shape of a body.
    std::unique_ptr<btRigidBody> object;
    /// Body on the same object; this collider is its shape when body->primary == this.
    BodySlot* body = nullptr;
    bool shapeDirty = true;
    bool objectDirty = true;
    bool inWorld = false;
    bool active = false;
    bool builtForMoving = false;
    Vector3 builtScale{1, 1, 1};
    /// Transform pose this object was last placed at (or wrote back), and the transform's version
    /// then: a transform whose version still matches has not moved.
    Vector3 syncedPos{};
    Quaternion syncedRot{};
    std::uint64_t syncedVersion = 0;

    [[nodiscard]] bool isPrimary() const;
    /// The Bullet object carrying this collider (own or body's), or nullptr.
    [[nodiscard]] btRigidBody* bulletObject() const;
    /// The convex shape used for sweeps (the collider's own shape), or nullptr when not convex.
    [[nodiscard]] const btConvexShape* sweepShape() const;
};

/// Bullet state of one Rigidbody.
struct BodySlot {
    Rigidbody* rb = nullptr;
    std::uint32_t id = 0;
    std::unique_ptr<btRigidBody> body;
    ColliderSlot* primary = nullptr;
    bool dirty = true;
    bool inWorld = false;
    bool active = false;
    bool hasFollowers = false;
    Vector3 syncedPos{};
    Quaternion syncedRot{};
    std::uint64_t syncedVersion = 0;
    btTransform written;
    /// Velocity at the start of the current internal step (before the solver).
    btVector3 preVelocity{0, 0, 0};
    /// Rotation held while the body does not turn.
    bool resting = false;
    btTransform restPose;
    /// Kinematic move requested for the next step.
    bool moving = false;
    btTransform moveFrom, moveTarget;
    btVector3 torque{0, 0, 0};

    [[nodiscard]] bool dynamic() const;
};

/// One touching or overlapping pair found during a fixed step.
struct PairRecord {
    std::uint64_t key = 0;
    std::uint32_t lowId = 0, highId = 0;
    bool trigger = false;
    bool begin = false;
    /// Low collider's body velocity minus the high one's, before the solver.
    Vector3 relativeVelocity{};
    std::uint32_t first = 0, count = 0;
};

} // namespace detail

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    /// Pools sized for a table (a few hundred pairs at most; more spill to the heap), with room for
    /// our own collision algorithm.
    static btDefaultCollisionConstructionInfo collisionConfiguration();

    // Registration by the components.
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& rb);
    void remove(Rigidbody& rb);

    /// Builds what is pending and teleports what the game moved, so that queries and the step see
    /// the current scene.
    void prepare();
    void step(float dt);

    [[nodiscard]] std::optional<RaycastHit> sweep(const btConvexShape& shape, const btTransform& from,
                                                  Vector3 direction, float maxDistance,
                                                  const GameObject* ignore);
    [[nodiscard]] std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                    bool includeTriggers);

    [[nodiscard]] detail::ColliderSlot* findCollider(std::uint32_t id) const;
    /// Teleports a body to the transform's pose.
    void teleport(detail::BodySlot& b, const btTransform& t);
    void rebuildShape(detail::ColliderSlot& c);
    void configureBody(detail::BodySlot& b);
    void configureObject(detail::ColliderSlot& c);
    void resolveAttachments();
    /// Teleports the body (or the collider's own object) when its transform moved since the last sync.
    void syncPose(detail::BodySlot& b);
    void syncPose(detail::ColliderSlot& c);
    void collectPairs();
    void finishPairs();
    void dispatch();
    /// Calls the receiving object's behaviours; true when any was called.
    bool deliver(std::uint32_t selfId, std::uint32_t otherId, const detail::PairRecord& r, bool selfIsLow);
    [[nodiscard]] btVector3 bodyVelocity(const detail::ColliderSlot& c) const;

    btDefaultCollisionConfiguration config{collisionConfiguration()};
    detail::SphereBoxAlgorithm::CreateFunc sphereBox, boxSphere;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<detail::ColliderSlot>> colliders; // sorted by id
    std::vector<std::unique_ptr<detail::BodySlot>> bodies;        // sorted by id
    std::uint32_t nextId = 1;
    bool structureDirty = true;
    Vector3 gravity{0, -9.81f, 0};
    PhysicsStepSettings settings;
    int lastSubsteps = 0;
    bool stepping = false;

    std::vector<detail::PairRecord> records;
    std::vector<ContactPoint> points;
    std::vector<std::uint64_t> previousKeys;
    std::vector<std::uint64_t> currentKeys;
};

} // namespace engine
