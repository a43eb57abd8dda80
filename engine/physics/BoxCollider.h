#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// An axis-aligned box in the object's local space.
class BoxCollider : public Collider {
  public:
    BoxCollider() = default;
    /// Full edge lengths.
    [[nodiscard]] Vector3 size() const { return size_; }
    void setSize(Vector3 s);

    /// Fields: size, plus those of Collider.
    void deserialize(FieldReader& f) override;
    [[nodiscard]] btCollisionShape* buildShape(Vector3 scale, bool forMovingBody) const override;

  private:
    Vector3 size_{1, 1, 1};
};

} // namespace engine
