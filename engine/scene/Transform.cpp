#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    ++epoch_;
}

void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    ++epoch_;
}

void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    ++epoch_;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::scale(p->lossyScale(), localScale_) : localScale_;
}

static Vector3 divideScale(Vector3 v, Vector3 s) {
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

void Transform::setPoseSilently(Vector3 p, Quaternion q) {
    const Transform* par = parent();
    if (par) {
        localPosition_ = par->inverseTransformPoint(p);
        localRotation_ = (par->rotation().inverse() * q).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q;
    }
}

void Transform::rotate(Vector3 axis, float deg, bool selfSpace) {
    Quaternion r = Quaternion::angleAxis(deg, axis);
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
