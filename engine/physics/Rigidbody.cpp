/*
 * Holds a body's settings and passes velocity, pose and torque requests to the Bullet body in its
 * slot. Setters that change how the body is built store the value and mark the slot dirty; the
 * pending build then happens in the world's prepare, which `built` runs on the next access.
 * Velocity calls go through `built`, while calls that depend on the pose go through `posed`, which
 * also brings the body to its transform. Without a world or a built body, getters fall back on the
 * component's own fields and the transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/assets/FieldReader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace engine {

using namespace detail;

namespace {
/// The slot with its Bullet body built and configured, or nullptr outside a world. Velocities need
/// no more than this: what moved elsewhere in the scene is synced at the next step or query.
BodySlot* built(PhysicsWorld* world, BodySlot* slot) {
    if (!world || !slot) return nullptr;
    PhysicsWorld::Impl& impl = world->impl();
    // Prepares the whole scene, not just this slot, so it runs only when something is pending. The
    // returned body already has the latest mass, constraints and mode.
    if (!slot->body || slot->dirty || impl.structureDirty) impl.prepare();
    return slot->body ? slot : nullptr;
}
/// As built, with the body placed where its transform is now.
BodySlot* posed(PhysicsWorld* world, BodySlot* slot) {
    BodySlot* s = built(world, slot);
    if (s) world->impl().syncPose(*s);
    return s;
}
} // namespace

Rigidbody::Rigidbody() : world_(currentPhysicsWorld()) {
    if (world_) world_->impl().add(*this);
}

Rigidbody::~Rigidbody() {
    // Unregisters here because the world's slot points back at this component.
    if (world_) world_->impl().remove(*this);
}

void Rigidbody::setMass(float m) {
    if (!std::isfinite(m) || m <= 0) return;
    mass_ = m;
    if (slot_) slot_->dirty = true;
}

void Rigidbody::setDrag(float d) {
    // Negative drag becomes 0 and a non-finite value is ignored. The slot is not marked dirty: the
    // world applies drag during the step, so no rebuild is needed.
    if (std::isfinite(d)) drag_ = std::max(0.0f, d);
}

void Rigidbody::setAngularDrag(float d) {
    if (std::isfinite(d)) angularDrag_ = std::max(0.0f, d);
}

void Rigidbody::setUseGravity(bool g) {
    if (useGravity_ == g) return;
    useGravity_ = g;
    if (slot_) slot_->dirty = true;
}

void Rigidbody::setIsKinematic(bool k) {
    if (isKinematic_ == k) return;
    // Reads the velocities back before the slot is marked dirty, since the body may have changed
    // speed in steps since the fields were last written.
    if (BodySlot* s = built(world_, slot_)) {
        velocity_ = fromBt(s->body->getLinearVelocity());
        angularVelocity_ = fromBt(s->body->getAngularVelocity());
    }
    if (k) velocity_ = angularVelocity_ = Vector3::zero();
    isKinematic_ = k;
    if (slot_) {
        slot_->dirty = true;
        // A mesh shape may have to change between its concave and convex forms.
        if (slot_->primary) slot_->primary->shapeDirty = true;
    }
}

void Rigidbody::setConstraints(unsigned c) {
    // Masking drops bits outside the six axis flags, such as bit 0, which no constraint uses.
    constraints_ = c & kFreezeAll;
    if (slot_) slot_->dirty = true;
}

void Rigidbody::setFreezePositionY(bool freeze) {
    setConstraints(freeze ? (constraints_ | kFreezePositionY) : (constraints_ & ~unsigned(kFreezePositionY)));
}

Vector3 Rigidbody::velocity() const {
    if (BodySlot* s = built(world_, slot_)) return fromBt(s->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
    if (!v.isFinite() || isKinematic_) return;
    velocity_ = v;
    if (BodySlot* s = built(world_, slot_)) {
        // The linear factor removes motion along frozen axes: with a factor of (1, 0, 1), a
        // velocity of (3, 2, 0) reaches the body as (3, 0, 0).
        s->body->setLinearVelocity(toBt(v) * s->body->getLinearFactor());
        // Bullet does not integrate a sleeping body, so without waking it the new velocity would
        // have no effect.
        s->body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (BodySlot* s = built(world_, slot_)) return fromBt(s->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    if (!w.isFinite() || isKinematic_) return;
    angularVelocity_ = w;
    if (BodySlot* s = built(world_, slot_)) {
        s->body->setAngularVelocity(toBt(w) * s->body->getAngularFactor());
        s->body->activate(true);
    }
}

Vector3 Rigidbody::position() const {
    if (BodySlot* s = posed(world_, slot_)) return fromBt(s->body->getWorldTransform().getOrigin());
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (BodySlot* s = posed(world_, slot_)) return fromBt(s->body->getWorldTransform().getRotation());
    return transform().rotation();
}

void Rigidbody::setPosition(Vector3 p) {
    if (!p.isFinite()) return;
    transform().setPosition(p);
    (void)posed(world_, slot_); // brings the body to the transform at once
}

void Rigidbody::setRotation(Quaternion q) {
    if (!q.isFinite()) return;
    transform().setRotation(q);
    (void)posed(world_, slot_);
}

void Rigidbody::moveTo(Vector3 p) {
    if (!p.isFinite()) return;
    // A dynamic body yields nullptr here and takes the teleport path below, as does a kinematic
    // one that is not in the world.
    BodySlot* s = isKinematic_ ? posed(world_, slot_) : nullptr;
    if (!s || !s->inWorld) {
        setPosition(p);
        return;
    }
    // While a move is pending, a further call keeps the first start and replaces only the target.
    // The target copies the start's rotation, so the move is a pure translation.
    if (!s->moving) s->moveFrom = s->body->getWorldTransform();
    s->moveTarget = s->moveFrom;
    s->moveTarget.setOrigin(toBt(p));
    s->moving = true;
}

void Rigidbody::addVelocityChange(Vector3 dv) {
    if (!dv.isFinite() || isKinematic_) return;
    if (BodySlot* s = built(world_, slot_)) {
        s->body->setLinearVelocity(s->body->getLinearVelocity() + toBt(dv) * s->body->getLinearFactor());
        s->body->activate(true);
    } else
        velocity_ += dv;
}

void Rigidbody::addVelocityChangeAtPoint(Vector3 dv, Vector3 worldPoint) {
    if (!dv.isFinite() || !worldPoint.isFinite() || isKinematic_) return;
    BodySlot* s = posed(world_, slot_);
    if (!s) {
        velocity_ += dv;
        return;
    }
    btRigidBody& body = *s->body;
    // Refreshes the world-space inverse inertia from the current rotation, which the angular
    // change below multiplies by.
    body.updateInertiaTensor();
    const btVector3 arm = toBt(worldPoint) - body.getWorldTransform().getOrigin();
    // Mass scales both the impulse and the inertia, so it cancels out. For a solid ball of mass 2
    // and radius 0.25, dv (1, 0, 0) at arm (0, 0.25, 0) gives a moment of (0, 0, -0.5); with
    // inertia 0.05 the spin changes by -10 about z.
    const btVector3 dw = body.getInvInertiaTensorWorld() * arm.cross(toBt(dv) * mass_);
    body.setLinearVelocity(body.getLinearVelocity() + toBt(dv) * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() + dw * body.getAngularFactor());
    body.activate(true);
}

void Rigidbody::addRelativeTorque(Vector3 torque) {
    // Converts to world axes with the rotation at the time of the call, so a later turn of the
    // body does not turn a torque already queued.
    addTorque(rotation().rotate(torque));
}

void Rigidbody::addTorque(Vector3 torque) {
    if (!torque.isFinite() || isKinematic_) return;
    if (BodySlot* s = built(world_, slot_)) {
        // Torques add up in the slot, so several calls before a step act as their sum.
        s->torque += toBt(torque);
        s->body->activate(true);
    }
}

std::optional<RaycastHit> Rigidbody::sweepTest(Vector3 direction, float maxDistance) const {
    BodySlot* s = posed(world_, slot_);
    if (!s || !s->primary) return std::nullopt;
    const ColliderSlot& c = *s->primary;
    const btConvexShape* shape = c.sweepShape();
    if (!shape) return std::nullopt;
    btTransform from = s->body->getWorldTransform();
    // With a compound, the swept inner shape sits at the collider's centre and not at the body's
    // origin. The offset uses the scale the shape was built with: centre (0, 0.5, 0) at scale 2
    // starts the sweep 1 unit along the body's own y axis.
    if (c.inner) {
        const Vector3 centre = Vector3::scale(c.collider->center(), c.builtScale);
        from = from * btTransform(btQuaternion::getIdentity(), toBt(centre));
    }
    return world_->impl().sweep(*shape, from, direction, maxDistance, &gameObject());
}

void Rigidbody::deserialize(FieldReader& f) {
    // The current value is the default for each numeric and boolean setting, so an absent field
    // leaves it as it was. Mass must be above 0, while both drags accept 0.
    const float m = f.getFloat("mass", mass_);
    if (!std::isfinite(m) || m <= 0) f.fail("mass", "must be a positive number");
    setMass(m);
    const float d = f.getFloat("drag", drag_);
    if (!std::isfinite(d) || d < 0) f.fail("drag", "must be a number of at least 0");
    setDrag(d);
    const float ad = f.getFloat("angularDrag", angularDrag_);
    if (!std::isfinite(ad) || ad < 0) f.fail("angularDrag", "must be a number of at least 0");
    setAngularDrag(ad);
    setUseGravity(f.getBool("useGravity", useGravity_));
    setIsKinematic(f.getBool("isKinematic", isKinematic_));
    // Edits a copy of the flags so that only the named ones change: with `freezePositionY` true
    // and `freezeRotation` absent, existing rotation flags survive.
    unsigned c = constraints_;
    if (f.has("freezePositionY"))
        c = f.getBool("freezePositionY", false) ? (c | kFreezePositionY) : (c & ~unsigned(kFreezePositionY));
    if (f.has("freezeRotation"))
        c = f.getBool("freezeRotation", false) ? (c | kFreezeRotation) : (c & ~unsigned(kFreezeRotation));
    setConstraints(c);
    if (f.has("collisionDetection")) {
        const std::string mode = f.getString("collisionDetection");
        if (mode == "Discrete")
            detection_ = CollisionDetection::Discrete;
        else if (mode == "Continuous" || mode == "ContinuousDynamic")
            detection_ = CollisionDetection::Continuous;
        else
            f.fail("collisionDetection", "unknown mode \"" + mode + "\" (Discrete or Continuous)");
    }
}

} // namespace engine
