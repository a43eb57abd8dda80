#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderSlot;
}

/// Shape of an object for contacts, triggers and queries. Without a Rigidbody on the same object
/// the collider is static; moving its transform teleports it. Changes take effect at the next step.
class Collider : public Component {
  public:
    ~Collider() override;

    /// A disabled collider takes no part in contacts, triggers or queries (its body still sweeps).
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    /// A trigger reports overlaps instead of colliding.
    [[nodiscard]] bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool t);
    /// Material: friction and bounciness (restitution); each pair uses the average of its two colliders.
    [[nodiscard]] float friction() const { return friction_; }
    void setFriction(float f);
    [[nodiscard]] float bounciness() const { return bounciness_; }
    void setBounciness(float b);
    /// Offset of the shape in the object's local space.
    [[nodiscard]] Vector3 center() const { return center_; }
    void setCenter(Vector3 c);

    /// The Rigidbody of the same object, if any.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;

    /// Fields: isTrigger, enabled, friction, bounciness, center.
    void deserialize(FieldReader& f) override;

    /// Builds this collider's shape in world units for an object of lossy scale `scale`; the caller
    /// owns it. `forMovingBody` asks for a shape a dynamic body can use.
    [[nodiscard]] virtual btCollisionShape* buildShape(Vector3 scale, bool forMovingBody) const = 0;

  protected:
    Collider();
    /// Subclasses call this when their shape parameters change.
    void shapeChanged();

  private:
    friend struct PhysicsWorld::Impl;
    PhysicsWorld* world_ = nullptr;
    detail::ColliderSlot* slot_ = nullptr;
    bool enabled_ = true;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    Vector3 center_{};
};

} // namespace engine
