/*
 * Keeps a box's edge lengths and builds the Bullet box from them, with the object's scale baked
 * in. setSize() silently ignores a bad size, so deserialize() tests the same condition first and
 * reports it.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/assets/FieldReader.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace engine {

void BoxCollider::setSize(Vector3 s) {
    if (!s.isFinite() || s.x <= 0 || s.y <= 0 || s.z <= 0) return;
    size_ = s;
    shapeChanged();
}

void BoxCollider::deserialize(FieldReader& f) {
    Collider::deserialize(f);
    const Vector3 s = f.getVector3("size", size_);
    if (!s.isFinite() || s.x <= 0 || s.y <= 0 || s.z <= 0)
        f.fail("size", "every edge must be a positive number");
    setSize(s);
}

btCollisionShape* BoxCollider::buildShape(Vector3 scale, bool) const {
    // A mirrored object has a negative scale, but half extents must be positive.
    const Vector3 half =
        Vector3::scale(size_, {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) * 0.5f;
    // The floor of 1e-4 keeps a flattened box from having zero thickness.
    auto* box =
        new btBoxShape(btVector3(std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f)));
    // The margin lies inside the box's extents; keep it small against thin cushions.
    box->setMargin(std::min({0.01f, half.x * 0.5f, half.y * 0.5f, half.z * 0.5f}));
    return box;
}

} // namespace engine
