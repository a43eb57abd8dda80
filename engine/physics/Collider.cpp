/*
 * Holds a collider's settings and passes changes on to the physics world it registered with.
 * Friction and bounciness go straight to the Bullet object if there is one; the other changes set
 * dirty flags that the world works off in prepare(). Without a world or a slot, the setters just
 * store the value.
 */
#include "engine/physics/Collider.h"

#include "engine/assets/FieldReader.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace engine {

// The world also clears world_ when it goes first, which is why the destructor tests it.
Collider::Collider() : world_(currentPhysicsWorld()) {
    if (world_) world_->impl().add(*this);
}

Collider::~Collider() {
    if (world_) world_->impl().remove(*this);
}

void Collider::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // The body's shape is its first enabled collider.
    if (slot_ && world_) world_->impl().structureDirty = true;
}

void Collider::setIsTrigger(bool t) {
    if (isTrigger_ == t) return;
    isTrigger_ = t;
    if (!slot_) return;
    // The first collider's trigger flag lives on the rigid body; a further or static collider has
    // an object of its own.
    if (slot_->isPrimary())
        slot_->body->dirty = true;
    else
        slot_->objectDirty = true;
}

void Collider::setFriction(float f) {
    if (!std::isfinite(f)) return;
    friction_ = std::max(0.0f, f);
    if (slot_)
        if (btRigidBody* o = slot_->bulletObject()) o->setFriction(friction_);
}

void Collider::setBounciness(float b) {
    if (!std::isfinite(b)) return;
    bounciness_ = std::clamp(b, 0.0f, 1.0f);
    if (slot_)
        if (btRigidBody* o = slot_->bulletObject()) o->setRestitution(bounciness_);
}

void Collider::setCenter(Vector3 c) {
    if (!c.isFinite()) return;
    center_ = c;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (slot_) slot_->shapeDirty = true;
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().getComponent<Rigidbody>();
}

void Collider::deserialize(FieldReader& f) {
    setIsTrigger(f.getBool("isTrigger", isTrigger_));
    setEnabled(f.getBool("enabled", enabled_));
    const float fr = f.getFloat("friction", friction_);
    // Checked here because setFriction() would quietly clamp a negative value or ignore NaN.
    if (!std::isfinite(fr) || fr < 0) f.fail("friction", "must be a number of at least 0");
    setFriction(fr);
    const float b = f.getFloat("bounciness", bounciness_);
    if (!std::isfinite(b) || b < 0 || b > 1) f.fail("bounciness", "must be between 0 and 1");
    setBounciness(b);
    const Vector3 c = f.getVector3("center", center_);
    if (!c.isFinite()) f.fail("center", "must be finite");
    setCenter(c);
}

} // namespace engine
