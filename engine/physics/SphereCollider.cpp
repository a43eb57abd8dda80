/*
 * Keeps a local radius that is finite and above zero, and multiplies it by the largest scale axis
 * when the world size or a Bullet shape is wanted.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace engine {

namespace {
float largestAxis(Vector3 s) {
    // Signs are dropped, so a mirrored axis still counts: (-3, 1, 2) gives 3.
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}
} // namespace

void SphereCollider::setRadius(float r) {
    if (!std::isfinite(r) || r <= 0) return;
    radius_ = r;
    shapeChanged();
}

float SphereCollider::worldRadius() const {
    return radius_ * largestAxis(transform().lossyScale());
}

void SphereCollider::deserialize(FieldReader& f) {
    Collider::deserialize(f);
    const float r = f.getFloat("radius", radius_);
    // setRadius ignores a bad value silently, so it is reported here first.
    if (!std::isfinite(r) || r <= 0) f.fail("radius", "must be a positive number");
    setRadius(r);
}

btCollisionShape* SphereCollider::buildShape(Vector3 scale, bool) const {
    // The floor keeps a zero scale from giving an empty sphere: 0.5 * 0 becomes 0.0001.
    return new btSphereShape(std::max(1e-4f, radius_ * largestAxis(scale)));
}

} // namespace engine
