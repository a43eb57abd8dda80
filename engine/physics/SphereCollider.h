#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
  public:
    SphereCollider() = default;
    [[nodiscard]] float radius() const { return radius_; }
    void setRadius(float r);
    /// World-space radius (radius times the largest scale axis).
    [[nodiscard]] float worldRadius() const;

    /// Fields: radius, plus those of Collider.
    void deserialize(FieldReader& f) override;
    [[nodiscard]] btCollisionShape* buildShape(Vector3 scale, bool forMovingBody) const override;

  private:
    float radius_ = 0.5f;
};

} // namespace engine
