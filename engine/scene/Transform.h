#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

class GameObject;

/// Position, rotation and scale of an object relative to its parent. World values are derived from
/// the parent chain when first read after a change and kept until this transform or an ancestor
/// changes again.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    [[nodiscard]] GameObject& gameObject() const { return owner_; }
    [[nodiscard]] Transform* parent() const;

    [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
    [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    [[nodiscard]] Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion q);
    void setLocalEulerAngles(Vector3 deg) { setLocalRotation(Quaternion::euler(deg)); }
    void setLocalScale(Vector3 s);

    [[nodiscard]] Vector3 position() const {
        if (!worldValid_) refreshWorld();
        return worldPosition_;
    }
    [[nodiscard]] Quaternion rotation() const {
        if (!worldValid_) refreshWorld();
        return worldRotation_;
    }
    [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    /// Product of the local scales up the chain (rotated scale is not modelled).
    [[nodiscard]] Vector3 lossyScale() const {
        if (!worldValid_) refreshWorld();
        return worldScale_;
    }
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    void setEulerAngles(Vector3 deg) { setRotation(Quaternion::euler(deg)); }
    /// Sets world position and rotation together.
    void setPositionAndRotation(Vector3 p, Quaternion q);

    [[nodiscard]] Vector3 forward() const { return rotation().forward(); }
    [[nodiscard]] Vector3 up() const { return rotation().up(); }
    [[nodiscard]] Vector3 right() const { return rotation().right(); }

    /// Rotates by `deg` about `axis`, given in local space (selfSpace) or world space.
    void rotate(Vector3 axis, float deg, bool selfSpace = true);
    /// Turns the object so that its forward points at `target`, with world up.
    void lookAt(Vector3 target, Vector3 up = Vector3::up());

    [[nodiscard]] Vector3 transformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 inverseTransformPoint(Vector3 world) const;
    [[nodiscard]] Vector3 transformDirection(Vector3 local) const { return rotation().rotate(local); }
    [[nodiscard]] Vector3 inverseTransformDirection(Vector3 world) const {
        return rotation().inverse().rotate(world);
    }

    /// Changes whenever this transform's world values may have changed (its own change or an
    /// ancestor's); lets physics sync only what moved.
    [[nodiscard]] std::uint64_t version() const { return version_; }
    /// The world values are stale: called when the object moves to another parent.
    void parentChanged() { invalidate(); }

  private:
    friend class PhysicsWriteBack;
    /// Writes a world pose as physics computed it (a root keeps the rotation exactly as given).
    void setPoseFromPhysics(Vector3 p, Quaternion q);
    /// Marks this transform's and its descendants' world values stale.
    void invalidate();
    void refreshWorld() const;

    GameObject& owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    std::uint64_t version_ = 0;
    // World values, valid while worldValid_. A stale transform has only stale descendants, so an
    // invalidation stops where it meets one.
    mutable bool worldValid_ = false;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
};

/// Door through which the physics layer writes simulated poses back.
class PhysicsWriteBack {
  public:
    static void setPose(Transform& t, Vector3 p, Quaternion q) { t.setPoseFromPhysics(p, q); }
};

} // namespace engine
