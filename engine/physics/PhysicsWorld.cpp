/*
 * Runs a Bullet world behind the engine's colliders and rigid bodies. Components register slots,
 * and prepare() turns their dirty flags into shapes, Bullet objects and poses before a step or a
 * query. step() splits the time by the fastest motion, gathers contacts after each part, writes
 * poses back to the transforms and then calls the behaviours. Slots are found again by id during
 * callbacks, since a callback may destroy objects. Poses are remembered on both sides, so that a
 * move made by the game can be told from one made by the solver.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/app/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

namespace engine {

using namespace detail;

namespace {

// Unity-style "average" material combine, so a scene's friction and bounciness read as values of
// one surface rather than as factors.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction 0.2 against 0.6 gives 0.4.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Marks points the narrow phase found in the current internal step. Bullet keeps older points in
// a manifold until they separate, so a point left behind by a body sliding through a trigger would
// still read as deep overlap long after the body has left.
constexpr int kFreshPoint = 1 << 12;

// Two bodies at rest that overlap by less than this stay as they are. Recovering so small an overlap
// gives them a speed that cannot move them in float precision at table coordinates; a game that stops
// slow balls takes it away again, step after step, while its rounding slowly turns the balls.
constexpr btScalar kRestingOverlap = 1e-5f;

// The test is for exact zero, so the slightest drift counts as moving. An object that is not a
// rigid body counts as still.
bool isStill(const btCollisionObject* o) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    return !rb || (rb->getLinearVelocity().isZero() && rb->getAngularVelocity().isZero());
}

// Bullet calls this for a contact point that the narrow phase adds or replaces when either object
// has CF_CUSTOM_MATERIAL_CALLBACK. Both configure functions set that flag; without it no point
// would be marked fresh and collectPairs() would report nothing.
bool adjustContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                   const btCollisionObjectWrapper* w1, int, int) {
    cp.m_contactPointFlags |= kFreshPoint;
    const btCollisionObject* a = w0->getCollisionObject();
    const btCollisionObject* b = w1->getCollisionObject();
    // A contact pressing along a frozen axis carries its load in the constraint, not in the contact:
    // it gets no impulse and no friction (a height-frozen ball slides on the bed instead of being
    // braked and turned by rounding noise in its depth).
    if (isFrozenAlong(a, cp.m_normalWorldOnB) || isFrozenAlong(b, cp.m_normalWorldOnB)) {
        cp.m_combinedFriction = 0;
        cp.m_combinedRestitution = 0;
        // The flag makes the solver take the correction rate from this point instead of from the
        // world's settings; a rate of 0 leaves the overlap uncorrected.
        cp.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_ERP;
        cp.m_contactERP = 0;
    } else if (cp.getDistance() > -kRestingOverlap && isStill(a) && isStill(b)) {
        cp.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_ERP;
        cp.m_contactERP = 0;
    }
    return true;
}

// The pointer is set by configureObject() and configureBody(). It is null for a body without a
// collider, so results from contacts need a null check.
ColliderSlot* slotOf(const btCollisionObject* o) {
    return static_cast<ColliderSlot*>(o->getUserPointer());
}

// The binary search works because ids only grow, new slots are appended and erasing keeps the
// order. A null result means that the component has gone, which is how dispatch() notices a
// destroyed collider.
template <class Slot> Slot* findById(const std::vector<std::unique_ptr<Slot>>& v, std::uint32_t id) {
    auto it =
        std::lower_bound(v.begin(), v.end(), id, [](const auto& s, std::uint32_t x) { return s->id < x; });
    return it != v.end() && (*it)->id == id ? it->get() : nullptr;
}

// Bit for bit (Quaternion's == allows float noise).
bool samePose(Vector3 p, Quaternion q, Vector3 p2, Quaternion q2) {
    return p.x == p2.x && p.y == p2.y && p.z == p2.z && q.x == q2.x && q.y == q2.y && q.z == q2.z &&
           q.w == q2.w;
}

bool sameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

// Sorting by this key orders pairs by low id, then high id, then kind, so events follow the order
// in which colliders were created. Low 3 and high 5 as a trigger give 3 << 33, plus 10, plus 1. A
// collider that switches to or from a trigger gets a new key, so its next report is an enter
// again. The low id has 31 bits of room.
std::uint64_t pairKey(std::uint32_t low, std::uint32_t high, bool trigger) {
    return (std::uint64_t(low) << 33) | (std::uint64_t(high) << 1) | (trigger ? 1u : 0u);
}

} // namespace

// --- Slots ------------------------------------------------------------------------------------

bool ColliderSlot::isPrimary() const {
    return body && body->primary == this;
}

// The first collider of a body shares the body's Bullet object, and any other has its own. Before
// the first prepare() this can be null.
btRigidBody* ColliderSlot::bulletObject() const {
    if (isPrimary()) return body->body.get();
    return object.get();
}

const btConvexShape* ColliderSlot::sweepShape() const {
    // An offset collider has a compound as its outer shape, which is not convex, so the shape
    // inside it is looked at first. A triangle mesh gives null.
    const btCollisionShape* s = inner ? inner.get() : shape.get();
    return s && s->isConvex() ? static_cast<const btConvexShape*>(s) : nullptr;
}

bool BodySlot::dynamic() const {
    return !rb->isKinematic();
}

// --- Impl -------------------------------------------------------------------------------------

btDefaultCollisionConstructionInfo PhysicsWorld::Impl::collisionConfiguration() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    // Bullet takes collision algorithms from a pool of fixed-size elements, so an element has to
    // be large enough for the custom sphere-box one.
    info.m_customCollisionAlgorithmMaxElementSize = sizeof(SphereBoxAlgorithm);
    return info;
}

PhysicsWorld::Impl::Impl() {
    // These three callbacks are globals of Bullet, shared by any other world in the process.
    gCalculateCombinedFrictionCallback = averageFriction;
    gCalculateCombinedRestitutionCallback = averageRestitution;
    gContactAddedCallback = adjustContact;
    // Every table collider is a box and every ball a sphere: their contacts get a closed form.
    boxSphere.m_swapped = true;
    // Bullet looks algorithms up by the ordered pair of shape types, so both orders are
    // registered.
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    dispatcher.registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    world.setGravity(toBt(gravity));
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = settings.solverIterations;
    // Split impulse pushes overlapping bodies apart through a separate velocity that is dropped
    // afterwards, so the recovery does not add speed to them.
    info.m_splitImpulse = 1;
    // Bullet's continuous detection stays off; step() guards against tunnelling by splitting the
    // time instead.
    world.getDispatchInfo().m_useContinuous = false;
    // Static colliders' bounds change only when the game moves them (syncPose updates them then);
    // Bullet would otherwise recompute all of them at every internal step.
    world.setForceUpdateAllAabbs(false);
    records.reserve(64);
    points.reserve(256);
}

PhysicsWorld::Impl::~Impl() {
    // Components may outlive the world (objects held outside a scene): cut them loose.
    for (auto& c : colliders) {
        // Objects leave the Bullet world before the slots that own them are cleared below.
        if (c->inWorld && c->object) world.removeRigidBody(c->object.get());
        c->collider->world_ = nullptr;
        c->collider->slot_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        // The linear velocity is copied back into the component because the Bullet body that holds
        // it is about to go.
        b->rb->velocity_ = fromBt(b->body ? b->body->getLinearVelocity() : btVector3(0, 0, 0));
        b->rb->world_ = nullptr;
        b->rb->slot_ = nullptr;
    }
    bodies.clear();
    colliders.clear();
}

// This runs from Collider's constructor, where the derived part does not exist yet and
// buildShape() cannot be called. So it just makes a slot, and the shape follows in the next
// prepare().
void PhysicsWorld::Impl::add(Collider& c) {
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    slot->id = nextId++;
    c.slot_ = slot.get();
    colliders.push_back(std::move(slot));
    structureDirty = true;
}

void PhysicsWorld::Impl::remove(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    if (s->isPrimary()) {
        // The body must not keep pointing at a shape about to go.
        BodySlot& b = *s->body;
        if (b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
        b.body->setCollisionShape(&emptyShape);
        // The contact and query code turns this pointer back into a slot, so it must not outlive
        // the slot erased below.
        b.body->setUserPointer(nullptr);
        b.primary = nullptr;
        b.dirty = true;
    }
    if (s->inWorld && s->object) world.removeRigidBody(s->object.get());
    auto it = std::find_if(colliders.begin(), colliders.end(), [&](auto& p) { return p.get() == s; });
    colliders.erase(it);
    c.slot_ = nullptr;
    // Another collider of the same object may now become the body's shape, which
    // resolveAttachments() decides.
    structureDirty = true;
}

void PhysicsWorld::Impl::add(Rigidbody& rb) {
    auto slot = std::make_unique<BodySlot>();
    slot->rb = &rb;
    slot->id = nextId++;
    rb.slot_ = slot.get();
    bodies.push_back(std::move(slot));
    structureDirty = true;
}

void PhysicsWorld::Impl::remove(Rigidbody& rb) {
    BodySlot* s = rb.slot_;
    if (!s) return;
    if (s->inWorld) world.removeRigidBody(s->body.get());
    // Colliders outlive their body and turn static. They need an object of their own, and a mesh
    // that had to be a hull may go back to triangles, hence both flags.
    for (auto& c : colliders)
        if (c->body == s) {
            c->body = nullptr;
            c->objectDirty = true;
            c->shapeDirty = true;
        }
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](auto& p) { return p.get() == s; });
    bodies.erase(it);
    rb.slot_ = nullptr;
    structureDirty = true;
}

ColliderSlot* PhysicsWorld::Impl::findCollider(std::uint32_t id) const {
    return findById(colliders, id);
}

// Decides which collider gives each body its shape and which body each collider belongs to.
// Primaries are settled in a first pass because isPrimary() in the last loop reads them. The
// function only sets flags; prepare() rebuilds afterwards.
void PhysicsWorld::Impl::resolveAttachments() {
    for (auto& b : bodies) {
        ColliderSlot* old = b->primary;
        b->primary = nullptr;
        // The first enabled collider of the object is the body's shape, else its first collider.
        ColliderSlot* firstAny = nullptr;
        for (auto& comp : b->rb->gameObject().components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || !c->slot_) continue;
            if (!firstAny) firstAny = c->slot_;
            if (c->enabled()) {
                b->primary = c->slot_;
                break;
            }
        }
        // With all of its colliders disabled, the body still gets a shape; configureBody() then
        // adds it with an empty collision mask.
        if (!b->primary) b->primary = firstAny;
        if (old != b->primary) b->dirty = true;
    }
    for (auto& b : bodies)
        b->hasFollowers = false;
    for (auto& c : colliders) {
        Rigidbody* rb = c->collider->gameObject().getComponent<Rigidbody>();
        BodySlot* want = rb ? rb->slot_ : nullptr;
        bool wasPrimary = c->isPrimary();
        if (want != c->body) {
            c->body = want;
            c->shapeDirty = true; // a moving body may need a convex form
        }
        if (wasPrimary != c->isPrimary()) c->objectDirty = true;
        // A collider that has just become the primary may still own an object; configureObject()
        // drops it, so the collider is not in the world twice.
        if (c->isPrimary() && c->object) c->objectDirty = true;
        // Lets step() skip the search for followers on bodies that have none.
        if (c->body && !c->isPrimary()) c->body->hasFollowers = true;
    }
}

// Replaces a collider's shape after a change of size, scale, centre or attachment. The users of
// the old shape are parked on emptyShape and marked dirty, and the configure functions put them
// back into the world.
void PhysicsWorld::Impl::rebuildShape(ColliderSlot& c) {
    // Take the users out of the world before their shape changes.
    if (c.isPrimary()) {
        BodySlot& b = *c.body;
        if (b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
        if (b.body) b.body->setCollisionShape(&emptyShape);
        b.dirty = true;
    }
    if (c.object) {
        if (c.inWorld) world.removeRigidBody(c.object.get());
        c.inWorld = false;
        c.object->setCollisionShape(&emptyShape);
    }
    Transform& t = c.collider->transform();
    Vector3 scale = t.lossyScale();
    // A dynamic body needs a shape that can give it an inertia, so a mesh is asked for its hull
    // here.
    bool moving = c.body && !c.body->rb->isKinematic();
    // The outer shape goes first because a compound points at the inner one.
    c.shape.reset();
    c.inner.reset();
    btCollisionShape* own = c.collider->buildShape(scale, moving);
    // The centre is in local units: (0, 1, 0) on an object of scale 2 lies 2 world units up.
    Vector3 centre = Vector3::scale(c.collider->center(), scale);
    if (centre.sqrLength() > 0) {
        // A Bullet object has no shape offset of its own, so the shape is wrapped in a compound
        // that carries it. The compound does not own its child; `inner` does.
        auto compound = std::make_unique<btCompoundShape>(false, 1);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(centre)), own);
        c.inner.reset(own);
        c.shape = std::move(compound);
    } else {
        c.shape.reset(own);
    }
    // prepare() compares these exact values later to find out that the scale has changed.
    c.builtScale = scale;
    c.builtForMoving = moving;
    c.shapeDirty = false;
    c.objectDirty = true;
}

// Brings the separate Bullet object of a static or further collider up to date. It is taken out of
// the world first and added again at the end, because the collision group and mask are fixed when
// it is added.
void PhysicsWorld::Impl::configureObject(ColliderSlot& c) {
    c.objectDirty = false;
    if (c.object && c.inWorld) world.removeRigidBody(c.object.get());
    c.inWorld = false;
    // The body itself stands for its first collider, so a separate object would collide in the
    // same place.
    if (c.isPrimary()) {
        c.object.reset();
        return;
    }
    Transform& t = c.collider->transform();
    if (!c.object) {
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, c.shape.get());
        c.object = std::make_unique<btRigidBody>(ci);
        // Recording the starting pose keeps the next syncPose() from seeing it as a move.
        c.syncedPos = t.position();
        c.syncedRot = t.rotation();
        c.syncedVersion = t.version();
        c.object->setWorldTransform(toBt(c.syncedPos, c.syncedRot));
        c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    }
    btRigidBody& o = *c.object;
    o.setCollisionShape(c.shape.get());
    // A second collider of a body rides along with it, as a kinematic object.
    const bool follower = c.body != nullptr;
    // The three flags are cleared before being set again, so a collider that was a trigger or a
    // follower does not keep its old role. Other bits set by Bullet stay.
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= follower ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Overlaps are still detected, but the solver does not push on them.
    if (c.collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    if (follower) o.forceActivationState(DISABLE_DEACTIVATION);
    o.setFriction(c.collider->friction());
    o.setRestitution(c.collider->bounciness());
    o.setUserPointer(&c);
    if (c.active) {
        // Static objects leave out their own group, so two static colliders do not form a pair.
        // Followers accept all groups.
        world.addRigidBody(&o, follower ? kGroupKinematic : kGroupStatic, follower ? -1 : ~kGroupStatic);
        c.inWorld = true;
    }
}

// Applies a Rigidbody's settings and its first collider to the Bullet body, creating the body on
// the first call. It can run again at any time between steps: pose and velocity carry over, while
// mass, flags, constraints, gravity and material are set afresh.
void PhysicsWorld::Impl::configureBody(BodySlot& b) {
    b.dirty = false;
    Rigidbody& rb = *b.rb;
    Transform& t = rb.transform();
    btVector3 lin = toBt(rb.velocity_), ang = toBt(rb.angularVelocity_);
    if (!b.body) {
        // The mass of 1 is a placeholder that setMassProps() replaces below.
        btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &emptyShape);
        b.body = std::make_unique<btRigidBody>(ci);
        b.syncedPos = t.position();
        b.syncedRot = t.rotation();
        b.syncedVersion = t.version();
        b.body->setWorldTransform(toBt(b.syncedPos, b.syncedRot));
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        b.written = b.body->getWorldTransform();
    } else {
        // Once the Bullet body exists it holds the current velocity, and the values in the
        // component may be out of date.
        lin = b.body->getLinearVelocity();
        ang = b.body->getAngularVelocity();
    }
    if (b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    btRigidBody& body = *b.body;

    ColliderSlot* p = b.primary;
    btCollisionShape* shape = p && p->shape ? p->shape.get() : &emptyShape;
    body.setCollisionShape(shape);
    const bool kinematic = rb.isKinematic();
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (shape == &emptyShape) {
            // Without a shape there is nothing to compute an inertia from. A tenth of the mass on
            // each axis, 0.2 for a mass of 2, still lets torque turn the body at a finite rate.
            inertia.setValue(0.1f * rb.mass(), 0.1f * rb.mass(), 0.1f * rb.mass());
        } else {
            shape->calculateLocalInertia(rb.mass(), inertia);
        }
    }
    // Must come before the flags: Bullet marks a body of mass 0 as static here, and the lines
    // below replace that with kinematic.
    body.setMassProps(kinematic ? 0 : rb.mass(), inertia);
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (p && p->collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    // A height-frozen body rests exactly by itself; any other may sleep once still for two seconds,
    // so that it does not creep on its support.
    if (kinematic || (rb.constraints() & kFreezePositionY)) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
        body.setSleepingThresholds(0.02f, 0.02f);
    }
    // Bullet's own damping is off because step() applies drag once per fixed step, whatever the
    // number of substeps.
    body.setDamping(0, 0);
    const unsigned k = rb.constraints();
    // A factor of 0 cancels impulses along that axis, which is how a frozen axis holds.
    body.setLinearFactor(
        btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
    // Without this flag, adding the body to the world would overwrite the gravity set on the next
    // line.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity() && !kinematic ? toBt(gravity) : btVector3(0, 0, 0));
    body.setFriction(p ? p->collider->friction() : 0);
    body.setRestitution(p ? p->collider->bounciness() : 0);
    body.setUserPointer(p);
    // The inertia in world space depends on the local inertia and the rotation, and the first of
    // these may have changed above.
    body.updateInertiaTensor();
    if (kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // With both transforms equal, Bullet derives no velocity for a kinematic body from an
        // older pose.
        body.setInterpolationWorldTransform(body.getWorldTransform());
    } else {
        // Drops motion along axes that are now frozen: (3, -2, 0) with y frozen becomes (3, 0, 0).
        body.setLinearVelocity(lin * body.getLinearFactor());
        body.setAngularVelocity(ang * body.getAngularFactor());
    }
    if (b.active) {
        // A body with no active collider stays in the world so that it keeps moving, but group 0
        // and mask 0 keep it out of collision pairs.
        const bool collides = p && p->active;
        const int group = collides ? (kinematic ? kGroupKinematic : kGroupDynamic) : 0;
        world.addRigidBody(&body, group, collides ? -1 : 0);
        b.inWorld = true;
    }
}

// Puts a body at a new pose with no travel in between. Both transforms are set because Bullet
// takes a kinematic body's velocity from the gap between them, and a jump would otherwise read as
// a very high speed.
void PhysicsWorld::Impl::teleport(BodySlot& b, const btTransform& t) {
    btRigidBody& body = *b.body;
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    b.written = t;
    // The stored rest pose belongs to the old rotation; holding it would undo the teleport.
    b.resting = false;
    // A move that is still pending is cancelled, since its start no longer fits.
    b.moving = false;
    body.activate(true);
    // Bounds of objects at rest are not refreshed by the world, so they are updated by hand.
    if (b.inWorld) world.updateSingleAabb(&body);
}

void PhysicsWorld::Impl::syncPose(BodySlot& b) {
    Transform& t = b.rb->transform();
    // The version is the cheap test. It can change without the pose changing, so the pose is
    // compared as well before the body is woken and its rest state lost.
    if (!b.body || t.version() == b.syncedVersion) return;
    b.syncedVersion = t.version();
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    if (samePose(p, q, b.syncedPos, b.syncedRot)) return;
    b.syncedPos = p;
    b.syncedRot = q;
    teleport(b, toBt(p, q));
}

void PhysicsWorld::Impl::syncPose(ColliderSlot& c) {
    Transform& t = c.collider->transform();
    if (t.version() == c.syncedVersion) return;
    // Stored even when the collider has no object of its own, because prepare() uses it to decide
    // whether the scale needs checking.
    c.syncedVersion = t.version();
    if (!c.object) return;
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    if (samePose(p, q, c.syncedPos, c.syncedRot)) return;
    c.syncedPos = p;
    c.syncedRot = q;
    c.object->setWorldTransform(toBt(p, q));
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    if (c.inWorld) world.updateSingleAabb(c.object.get());
}

// Brings Bullet in line with the components. The order matters: attachments decide which shapes
// are needed, shapes come before the objects and bodies that use them, and poses come last.
// Queries call it too, so a raycast sees changes made since the last step. Without changes it does
// little more than compare flags and versions.
void PhysicsWorld::Impl::prepare() {
    if (structureDirty) {
        structureDirty = false;
        resolveAttachments();
    }
    for (auto& c : colliders) {
        GameObject& go = c->collider->gameObject();
        bool active = c->collider->enabled() && go.activeInHierarchy();
        if (active != c->active) {
            c->active = active;
            c->objectDirty = true;
            // The body's collision group depends on whether its first collider is active.
            if (c->body) c->body->dirty = true;
        }
        // The scale is computed only when the transform has changed since the last sync, which
        // must therefore happen after this loop.
        if (!c->shapeDirty && go.transform().version() != c->syncedVersion) {
            Vector3 s = go.transform().lossyScale();
            if (s.x != c->builtScale.x || s.y != c->builtScale.y || s.z != c->builtScale.z)
                c->shapeDirty = true;
        }
        if (c->shapeDirty) rebuildShape(*c);
        if (c->objectDirty) {
            configureObject(*c);
            // Trigger flag, material and shape of a first collider live on the body, so the body
            // has to be configured again.
            if (c->isPrimary()) c->body->dirty = true;
        }
    }
    for (auto& b : bodies) {
        bool active = b->rb->gameObject().activeInHierarchy();
        if (active != b->active) {
            b->active = active;
            b->dirty = true;
        }
        if (b->dirty) configureBody(*b);
    }
    for (auto& b : bodies)
        syncPose(*b);
    for (auto& c : colliders)
        syncPose(*c);
}

// Gives the speed from before the solver ran, as the solver has already changed the current one.
// Static colliders and followers count as standing still.
btVector3 PhysicsWorld::Impl::bodyVelocity(const ColliderSlot& c) const {
    return c.isPrimary() ? c.body->preVelocity : btVector3(0, 0, 0);
}

// Turns the manifolds of one internal step into pair records, with their points appended to a
// shared list. It has to run after each internal step, since the next one changes the manifolds. A
// pair touching in several substeps gets several records, which finishPairs() reduces to one.
void PhysicsWorld::Impl::collectPairs() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        // A manifold can outlast the contact it describes, so one without any fresh point is
        // passed over.
        bool fresh = false;
        for (int k = 0; k < count; ++k)
            fresh |= (m->getContactPoint(k).m_contactPointFlags & kFreshPoint) != 0;
        if (!fresh) continue;
        ColliderSlot* a = slotOf(m->getBody0());
        ColliderSlot* b = slotOf(m->getBody1());
        if (!a || !b) continue;
        const bool trigger = a->collider->isTrigger() || b->collider->isTrigger();
        if (trigger) {
            // A trigger needs a body on one side.
            if (!a->body && !b->body) continue;
        } else {
            // Contacts need a dynamic body on one side (kinematic against static is silent).
            const bool aDyn = a->isPrimary() && a->body->dynamic();
            const bool bDyn = b->isPrimary() && b->body->dynamic();
            if (!aDyn && !bDyn) continue;
        }
        const bool aLow = a->id < b->id;
        const float sign = aLow ? 1.0f : -1.0f; // Bullet's normal points from body 1 towards body 0
        // An index rather than a pointer, because the list may move as it grows.
        const auto first = static_cast<std::uint32_t>(points.size());
        float deepest = 0;
        for (int k = 0; k < count; ++k) {
            btManifoldPoint& pt = m->getContactPoint(k);
            const bool isFresh = (pt.m_contactPointFlags & kFreshPoint) != 0;
            // Cleared so that in the next internal step the mark again stands for points found in
            // that step.
            pt.m_contactPointFlags &= ~kFreshPoint;
            const float d = pt.getDistance();
            if (!isFresh) continue;
            // A contact counts once the surfaces touch, or when the solver pushed on it while they
            // were still a hair apart (Bullet resolves close approaches ahead of the touch).
            if (trigger ? d >= -settings.triggerOverlap
                        : (d > settings.contactOffset && pt.getAppliedImpulse() <= 0))
                continue;
            ContactPoint cp;
            cp.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            cp.normal = fromBt(pt.m_normalWorldOnB) * sign;
            cp.separation = d;
            // The deepest point is swapped to the front as it turns up: distances -0.01, -0.03,
            // -0.02 end as -0.03, -0.01, -0.02.
            if (points.size() == first || d < deepest) {
                deepest = d;
                points.push_back(cp);
                std::swap(points[first], points.back());
            } else {
                points.push_back(cp);
            }
        }
        // Points were found but none passed the distance test, so the pair does not count as
        // touching.
        if (points.size() == first) continue;
        PairRecord r;
        r.lowId = aLow ? a->id : b->id;
        r.highId = aLow ? b->id : a->id;
        r.trigger = trigger;
        r.key = pairKey(r.lowId, r.highId, trigger);
        // Stored as seen by the collider with the lower id; deliver() negates it for the other.
        const btVector3 rel = bodyVelocity(aLow ? *a : *b) - bodyVelocity(aLow ? *b : *a);
        r.relativeVelocity = fromBt(rel);
        r.first = first;
        r.count = static_cast<std::uint32_t>(points.size()) - first;
        records.push_back(r);
    }
}

// Reduces the records of all substeps to one per pair and decides between enter and stay. The sort
// has to be stable: records were added substep by substep, and unique() keeps the first of each
// run.
void PhysicsWorld::Impl::finishPairs() {
    // Earliest internal step first for each pair: that is when the contact began in this step.
    std::stable_sort(records.begin(), records.end(),
                     [](const PairRecord& x, const PairRecord& y) { return x.key < y.key; });
    records.erase(std::unique(records.begin(), records.end(),
                              [](const PairRecord& x, const PairRecord& y) { return x.key == y.key; }),
                  records.end());
    currentKeys.clear();
    for (auto& r : records) {
        // A key that was absent in the previous step is an enter. A pair that parts for one whole
        // step and touches again therefore enters twice.
        r.begin = !std::binary_search(previousKeys.begin(), previousKeys.end(), r.key);
        // The records are sorted by now, so the keys come out sorted too, as the binary search of
        // the next step needs.
        currentKeys.push_back(r.key);
    }
    previousKeys.swap(currentKeys);
}

// Advances the world by one fixed step: sync, drag, substeps, write-back, events. Events come
// last, so a callback sees final poses and may change components; such changes wait for the next
// prepare().
void PhysicsWorld::Impl::step(float dt) {
    // A callback that calls step() gets nothing, because `stepping` stays set until the events are
    // out.
    if (stepping || dt <= 0) return;
    stepping = true;
    prepare();
    world.getSolverInfo().m_numIterations = settings.solverIterations;

    // Drag once per fixed step, and the step split by the fastest body.
    float maxMotion = 0;
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        if (b->dynamic()) {
            Rigidbody& rb = *b->rb;
            // Drag takes a linear share of the speed: 0.5 over 0.02 s leaves a factor of 0.99. The
            // floor at 0 keeps a very large drag from reversing the motion.
            if (rb.drag() > 0)
                body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1.0f - rb.drag() * dt));
            if (rb.angularDrag() > 0)
                body.setAngularVelocity(body.getAngularVelocity() *
                                        std::max(0.0f, 1.0f - rb.angularDrag() * dt));
            maxMotion = std::max(maxMotion, body.getLinearVelocity().length() * dt);
        } else if (b->moving) {
            maxMotion = std::max(maxMotion, (b->moveTarget.getOrigin() - b->moveFrom.getOrigin()).length());
        }
    }
    // At speed 10 and dt 0.02 the body travels 0.2; with 0.06 allowed per substep that is 3.33,
    // rounded up to 4 substeps of 0.005 s. The floor of 1e-4 avoids a division by zero.
    int n = static_cast<int>(std::ceil(maxMotion / std::max(settings.maxMotionPerSubstep, 1e-4f)));
    // At least one substep runs even when nothing moves. Once the cap is reached, the motion per
    // substep may exceed the limit.
    n = std::clamp(n, 1, std::max(1, settings.maxSubsteps));
    lastSubsteps = n;
    const float h = dt / static_cast<float>(n);

    records.clear();
    points.clear();
    for (int s = 0; s < n; ++s) {
        for (auto& b : bodies) {
            if (!b->inWorld) continue;
            btRigidBody& body = *b->body;
            if (b->dynamic()) {
                b->preVelocity = body.getLinearVelocity();
                const bool still = body.getAngularVelocity().isZero() && b->torque.isZero();
                // Taken on entering rest and not again while it lasts, so that rounding cannot
                // creep in from substep to substep.
                if (still && !b->resting) b->restPose = body.getWorldTransform();
                b->resting = still;
                // Bullet clears forces and torques after each simulation call, so the torque is
                // applied again for every substep.
                if (!b->torque.isZero()) body.applyTorque(b->torque);
            } else if (b->moving) {
                // The fraction reached at the end of this substep: with n = 4 it runs 0.25, 0.5,
                // 0.75, 1, so the last one lands on the target.
                const float f = static_cast<float>(s + 1) / static_cast<float>(n);
                btTransform t;
                t.setOrigin(b->moveFrom.getOrigin().lerp(b->moveTarget.getOrigin(), f));
                t.setRotation(b->moveFrom.getRotation().slerp(b->moveTarget.getRotation(), f));
                // The interpolation transform is left behind on purpose of the method: from the
                // gap Bullet derives the velocity with which a kinematic body pushes others.
                body.setWorldTransform(t);
                b->preVelocity = (b->moveTarget.getOrigin() - b->moveFrom.getOrigin()) / dt;
            } else {
                b->preVelocity = btVector3(0, 0, 0);
            }
        }
        // With 0 as the maximum number of substeps, Bullet takes exactly one step of length h and
        // does no splitting or interpolation of its own.
        world.stepSimulation(h, 0, h);
        for (auto& b : bodies) {
            if (!b->inWorld || !b->resting) continue;
            btRigidBody& body = *b->body;
            // Not turning: hold the rotation exactly (Bullet re-derives it from the matrix every step,
            // which drifts by rounding).
            if (body.getAngularVelocity().isZero()) {
                btTransform t = body.getWorldTransform();
                t.setBasis(b->restPose.getBasis());
                body.setWorldTransform(t);
                body.setInterpolationWorldTransform(t);
            } else {
                // A contact has set the body turning during this substep, so its rotation is free
                // again.
                b->resting = false;
            }
        }
        collectPairs();
    }

    // Write poses back without marking the transforms as moved by the game.
    for (auto& b : bodies) {
        // Torque lasts for one step and is cleared even for bodies outside the world.
        b->torque.setZero();
        if (!b->inWorld) continue;
        // A kinematic body with no pending move takes its pose from the game, so there is nothing
        // to write back.
        if (!b->dynamic() && !b->moving) continue;
        b->moving = false;
        const btTransform& wt = b->body->getWorldTransform();
        // An unchanged pose is not written, which leaves the transform's version alone.
        if (sameTransform(wt, b->written)) continue;
        b->written = wt;
        Transform& t = b->rb->transform();
        PhysicsWriteBack::setPose(t, fromBt(wt.getOrigin()), fromBt(wt.getRotation()));
        // Read back from the transform instead of taken from Bullet. The next syncPose() compares
        // exact values, and a difference from rounding would look like a move by the game and
        // teleport the body.
        b->syncedPos = t.position();
        b->syncedRot = t.rotation();
        b->syncedVersion = t.version();
        if (b->primary) b->primary->syncedVersion = b->syncedVersion;
        // Further colliders of the object follow it.
        if (b->hasFollowers)
            for (auto& c : colliders)
                if (c->body == b.get() && c->object) {
                    c->object->setWorldTransform(wt);
                    c->syncedPos = b->syncedPos;
                    c->syncedRot = b->syncedRot;
                    c->syncedVersion = b->syncedVersion;
                    if (c->inWorld) world.updateSingleAabb(c->object.get());
                }
    }
    finishPairs();
    dispatch();
    stepping = false;
}

// --- Events -----------------------------------------------------------------------------------

void PhysicsWorld::Impl::dispatch() {
    auto usable = [](const ColliderSlot* c) {
        // A collider can be disabled or its object destroyed while its slot still exists, so
        // finding the slot is not enough.
        return c && c->collider->enabled() && !c->collider->gameObject().isDestroyed() &&
               c->collider->gameObject().activeInHierarchy();
    };
    auto listened = [](const ColliderSlot* c) { return !c->collider->gameObject().behaviours().empty(); };
    // Records may not change while callbacks run (a nested step is refused), so indexing is safe.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PairRecord& r = records[i];
        const ColliderSlot* low = findCollider(r.lowId);
        const ColliderSlot* high = findCollider(r.highId);
        if (!usable(low) || !usable(high) || (!listened(low) && !listened(high))) continue;
        // A callback may destroy or disable either side: look both up again before the second.
        if (deliver(r.lowId, r.highId, r, true) &&
            (!usable(findCollider(r.lowId)) || !usable(findCollider(r.highId))))
            continue;
        deliver(r.highId, r.lowId, r, false);
    }
}

// Calls the behaviours of one side and returns whether a callback ran, which tells dispatch() to
// look both colliders up again. The caller must make sure that both ids still exist.
bool PhysicsWorld::Impl::deliver(std::uint32_t selfId, std::uint32_t otherId, const PairRecord& r,
                                 bool selfIsLow) {
    ColliderSlot* self = findCollider(selfId);
    GameObject* go = &self->collider->gameObject();
    if (go->behaviours().empty()) return false; // nobody listens (a cushion, the bed)
    // Bullet keeps at most four points in a manifold, so eight are enough for the mirrored copy.
    ContactPoint flipped[8];
    std::span<const ContactPoint> contacts(points.data() + r.first, r.count);
    if (!selfIsLow) {
        const std::size_t n = std::min<std::size_t>(r.count, 8);
        for (std::size_t k = 0; k < n; ++k) {
            // Copied rather than changed in place, so the stored points keep the view of the lower
            // id.
            flipped[k] = contacts[k];
            flipped[k].normal = -flipped[k].normal;
        }
        contacts = std::span<const ContactPoint>(flipped, n);
    }
    bool called = false;
    // By index: a callback may add behaviours to the object.
    for (std::size_t i = 0; i < go->behaviours().size(); ++i) {
        Behaviour* beh = go->behaviours()[i];
        if (!beh->isActiveAndEnabled()) continue;
        ColliderSlot* other = findCollider(otherId);
        if (r.trigger) {
            if (r.begin)
                beh->onTriggerEnter(*other->collider);
            else
                beh->onTriggerStay(*other->collider);
        } else {
            Collision col;
            col.collider = other->collider;
            col.gameObject = &other->collider->gameObject();
            col.rigidbody = other->body ? other->body->rb : nullptr;
            // If the lower side sees (5, 0, 0), the other side sees (-5, 0, 0).
            col.relativeVelocity = selfIsLow ? r.relativeVelocity : -r.relativeVelocity;
            col.contacts = contacts;
            if (r.begin)
                beh->onCollisionEnter(col);
            else
                beh->onCollisionStay(col);
        }
        called = true;
        // The callback may have destroyed either side (a scene load, say).
        self = findCollider(selfId);
        // Returning true makes dispatch() check again, so the second side is not called with a
        // collider that has gone.
        if (!self || !findCollider(otherId)) return true;
        go = &self->collider->gameObject();
    }
    return called;
}

// --- Queries ----------------------------------------------------------------------------------

namespace {

bool belongsTo(const btCollisionObject* o, const GameObject* ignore) {
    const ColliderSlot* s = slotOf(o);
    return ignore && s && &s->collider->gameObject() == ignore;
}

// Gathers the objects that overlap a probe by more than `slop`. Touching or barely overlapping
// objects are left out, so a sweep can still be stopped by them.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    std::vector<const btCollisionObject*> hits;
    const btCollisionObject* probe = nullptr;
    float slop = 0;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() < -slop) {
            // Bullet may pass the probe as either of the two objects, so the other one is picked
            // out here.
            const btCollisionObject* o =
                w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
            // One object can give several contact points but is listed once.
            if (std::find(hits.begin(), hits.end(), o) == hits.end()) hits.push_back(o);
        }
        return 0;
    }
};

// Keeps the nearest surface that faces the sweep. `overlapping` and `direction` must be set before
// the test starts, as the callbacks use them without a check.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const GameObject* ignore = nullptr;
    const std::vector<const btCollisionObject*>* overlapping = nullptr;
    btVector3 direction;
    const btCollisionObject* hitObject = nullptr;
    btVector3 hitPoint, hitNormal;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ColliderSlot* s = slotOf(o);
        // This override replaces Bullet's test of groups and masks. A body whose collider is
        // disabled stays in the world, so `active` has to be tested here.
        if (!s || !s->active || s->collider->isTrigger() || belongsTo(o, ignore)) return false;
        return std::find(overlapping->begin(), overlapping->end(), o) == overlapping->end();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the sweep moves away from or slides along is not in the way.
        if (normal.dot(direction) > btScalar(-1e-3)) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            // Lowering the fraction lets Bullet skip candidates further away.
            m_closestHitFraction = r.m_hitFraction;
            hitObject = r.m_hitCollisionObject;
            // In a convex sweep Bullet reports this point in world space in spite of its name.
            hitPoint = r.m_hitPointLocal;
            hitNormal = normal;
        }
        return m_closestHitFraction;
    }
};

struct RayCollector : btCollisionWorld::ClosestRayResultCallback {
    bool includeTriggers = false;
    RayCollector(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ColliderSlot* s = slotOf(o);
        // As in the sweep, this stands in for the group test, so inactive colliders are filtered
        // by hand.
        return s && s->active && (includeTriggers || !s->collider->isTrigger());
    }
};

} // namespace

std::optional<RaycastHit> PhysicsWorld::Impl::sweep(const btConvexShape& shape, const btTransform& from,
                                                    Vector3 direction, float maxDistance,
                                                    const GameObject* ignore) {
    // A query may come between steps, after the game has moved or added objects.
    prepare();
    Vector3 dir = direction.normalized();
    // Written as a negation so that NaN is refused as well.
    if (dir.sqrLength() == 0 || !(maxDistance > 0)) return std::nullopt;
    // The cap turns an infinite distance into a finite end point.
    maxDistance = std::min(maxDistance, 1e6f);

    // Colliders the shape already overlaps are not in its way (as with a ball resting in a cluster).
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(from);
    OverlapCollector overlaps;
    overlaps.probe = &probe;
    // Overlaps up to this depth count as touching, so such a collider can still block the way.
    overlaps.slop = 5e-3f;
    world.contactTest(&probe, overlaps);

    // Start a little behind, so that a surface touching the start is still met, at distance 0.
    const float backoff = 0.01f;
    const btVector3 d = toBt(dir);
    btTransform start = from, end = from;
    start.setOrigin(from.getOrigin() - d * backoff);
    end.setOrigin(from.getOrigin() + d * maxDistance);
    SweepCollector cb;
    cb.ignore = ignore;
    cb.overlapping = &overlaps.hits;
    cb.direction = d;
    world.convexSweepTest(&shape, start, end, cb);
    if (!cb.hitObject) return std::nullopt;
    RaycastHit hit;
    const ColliderSlot* s = slotOf(cb.hitObject);
    hit.collider = s->collider;
    hit.gameObject = &s->collider->gameObject();
    hit.point = fromBt(cb.hitPoint);
    hit.normal = fromBt(cb.hitNormal.normalized());
    // The fraction covers the backoff as well. With a distance of 1 and a fraction of 0.5 the
    // result is 0.5 * 1.01 - 0.01 = 0.495; a surface met within the backoff gives 0.
    hit.distance = std::max(0.0f, cb.m_closestHitFraction * (maxDistance + backoff) - backoff);
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::Impl::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                      bool includeTriggers) {
    prepare();
    // With a unit direction, maxDistance and the reported distance are world units whatever length
    // the caller passed.
    Vector3 dir = direction.normalized();
    if (dir.sqrLength() == 0 || !(maxDistance > 0) || !origin.isFinite()) return std::nullopt;
    maxDistance = std::min(maxDistance, 1e6f);
    const btVector3 a = toBt(origin), b = toBt(origin + dir * maxDistance);
    RayCollector cb(a, b);
    cb.includeTriggers = includeTriggers;
    world.rayTest(a, b, cb);
    if (!cb.hasHit()) return std::nullopt;
    const ColliderSlot* s = slotOf(cb.m_collisionObject);
    RaycastHit hit;
    hit.collider = s->collider;
    hit.gameObject = &s->collider->gameObject();
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld.normalized());
    // The ray starts at the origin with no backoff, so the fraction scales directly: 0.25 of 8 is
    // 2.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

// --- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs it to destroy the object.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
    impl_->step(dt);
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                bool includeTriggers) const {
    return impl_->raycast(origin, direction, maxDistance, includeTriggers);
}

std::optional<RaycastHit> PhysicsWorld::sweepSphere(Vector3 center, float radius, Vector3 direction,
                                                    float maxDistance, const GameObject* ignore) const {
    if (!(radius > 0) || !center.isFinite()) return std::nullopt;
    // The sphere lives just for this query and is not added to the world.
    btSphereShape sphere(radius);
    return impl_->sweep(sphere, btTransform(btQuaternion::getIdentity(), toBt(center)), direction,
                        maxDistance, ignore);
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(Vector3 g) {
    if (!g.isFinite()) return;
    impl_->gravity = g;
    impl_->world.setGravity(toBt(g));
    // Bodies ignore the world's gravity and carry their own, so configureBody() must run again for
    // each to pick up the new value.
    for (auto& b : impl_->bodies)
        b->dirty = true; // also wakes sleeping bodies
}

const PhysicsStepSettings& PhysicsWorld::settings() const {
    return impl_->settings;
}
void PhysicsWorld::setSettings(const PhysicsStepSettings& s) {
    // The values are read during the next step, so nothing needs to be marked dirty.
    impl_->settings = s;
}
int PhysicsWorld::lastSubstepCount() const {
    return impl_->lastSubsteps;
}

// Without a running application this is null, and a collider created then stays unregistered.
PhysicsWorld* currentPhysicsWorld() {
    Application* app = Application::currentOrNull();
    return app ? &app->physics() : nullptr;
}

} // namespace engine
