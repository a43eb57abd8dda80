/*
 * Stores only the local pose and derives world values from it on demand. Every setter ends in a
 * write of local values and invalidate(), which marks the subtree stale; the next world read runs
 * refreshWorld(), which reads the parent first and so refreshes stale ancestors on the way. World
 * setters convert through the parent's pose at the time of the call, so place a parent before its
 * children.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::invalidate() {
    ++version_;
    // Stopping here relies on every descendant of a stale transform being stale too;
    // refreshWorld() keeps that true by validating the parent before the child.
    if (!worldValid_) return;
    worldValid_ = false;
    for (std::size_t i = 0, n = owner_.childCount(); i < n; ++i)
        owner_.child(i)->transform().invalidate();
}

void Transform::refreshWorld() const {
    const Transform* p = parent();
    if (!p) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        const Vector3 ps = p->lossyScale();
        const Quaternion pr = p->rotation();
        // Parent scale applies before parent rotation: an unrotated parent at (10,0,0) with scale
        // 2 puts local (1,0,0) at (12,0,0).
        worldPosition_ = p->position() + pr.rotate(Vector3::scale(ps, localPosition_));
        worldRotation_ = (pr * localRotation_).normalized();
        worldScale_ = Vector3::scale(ps, localScale_);
    }
    worldValid_ = true;
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    invalidate();
}

void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    invalidate();
}

void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    invalidate();
}

static Vector3 divideScale(Vector3 v, Vector3 s) {
    // An axis with zero scale gives 0 instead of dividing by zero.
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

Vector3 Transform::transformPoint(Vector3 local) const {
    return position() + rotation().rotate(Vector3::scale(lossyScale(), local));
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    return divideScale(rotation().inverse().rotate(world - position()), lossyScale());
}

void Transform::setPosition(Vector3 p) {
    const Transform* par = parent();
    setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quaternion q) {
    const Transform* par = parent();
    setLocalRotation(par ? par->rotation().inverse() * q : q);
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
}

void Transform::setPoseFromPhysics(Vector3 p, Quaternion q) {
    const Transform* par = parent();
    if (par) {
        localPosition_ = par->inverseTransformPoint(p);
        localRotation_ = (par->rotation().inverse() * q).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q;
    }
    invalidate();
}

void Transform::rotate(Vector3 axis, float deg, bool selfSpace) {
    Quaternion r = Quaternion::angleAxis(deg, axis);
    // Multiplying on the right turns about the object's own axes, on the left about world axes.
    if (selfSpace)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::lookAt(Vector3 target, Vector3 up) {
    Vector3 d = target - position();
    if (d.sqrLength() > 0) setRotation(Quaternion::lookRotation(d, up));
}

} // namespace engine
