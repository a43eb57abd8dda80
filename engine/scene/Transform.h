#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

class GameObject;

/// Position, rotation and scale of an object relative to its parent. World values are derived on
/// demand from the parent chain (hierarchies here are shallow).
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

    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;
    [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    /// Product of the local scales up the chain (rotated scale is not modelled).
    [[nodiscard]] Vector3 lossyScale() const;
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

    /// Bumped on every change of any transform; lets physics skip its sync when nothing moved.
    [[nodiscard]] static std::uint64_t epoch() { return epoch_; }

  private:
    friend class PhysicsWriteBack;
    /// Writes a world pose without bumping the epoch (physics writing its own results back).
    void setPoseSilently(Vector3 p, Quaternion q);

    GameObject& owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    static inline std::uint64_t epoch_ = 1;
};

/// Door through which the physics layer writes simulated poses back.
class PhysicsWriteBack {
  public:
    static void setPose(Transform& t, Vector3 p, Quaternion q) { t.setPoseSilently(p, q); }
};

} // namespace engine
