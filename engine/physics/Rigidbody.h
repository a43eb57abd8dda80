#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

#include <optional>

namespace engine {

namespace detail {
struct BodySlot;
}

/// Axes a body may not move or turn about (bit flags, combinable).
enum RigidbodyConstraints : unsigned {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// How a body is checked for contacts. Every dynamic body is already safe at speed 40 (the world
/// splits steps by speed); the setting is kept for scene data.
enum class CollisionDetection { Discrete, Continuous };

/// Makes its object move under physics. The first Collider of the same object is its shape; a
/// body without a collider still moves but touches nothing. The centre of mass is the object's origin.
class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    [[nodiscard]] float mass() const { return mass_; }
    void setMass(float m);
    /// Linear drag per second: v *= max(0, 1 - drag * dt) every fixed step.
    [[nodiscard]] float drag() const { return drag_; }
    void setDrag(float d);
    [[nodiscard]] float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    [[nodiscard]] bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);
    /// A kinematic body is moved by its transform or moveTo and pushes dynamic bodies.
    [[nodiscard]] bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool k);
    [[nodiscard]] unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned c);
    void setFreezePositionY(bool freeze);
    [[nodiscard]] CollisionDetection collisionDetection() const { return detection_; }
    void setCollisionDetection(CollisionDetection d) { detection_ = d; }

    [[nodiscard]] Vector3 velocity() const;
    void setVelocity(Vector3 v);
    /// Radians per second, world axes.
    [[nodiscard]] Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 w);
    [[nodiscard]] float speed() const { return velocity().length(); }

    /// The body's pose (the transform's after every step).
    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;
    /// Teleports: sets the transform and the body at once, keeping the velocity.
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    /// Moves a kinematic body there during the next step (it pushes what it meets); teleports a
    /// dynamic one.
    void moveTo(Vector3 p);

    /// Mass-independent velocity change at the centre.
    void addVelocityChange(Vector3 dv);
    /// Mass-independent velocity change at a world point: linear += dv and angular += I^-1 ((p - c) x m dv),
    /// so a push off the centre line also spins the body. Ignored by kinematic bodies.
    void addVelocityChangeAtPoint(Vector3 dv, Vector3 worldPoint);
    /// Torque in the body's own axes, applied during the next step.
    void addRelativeTorque(Vector3 torque);
    void addTorque(Vector3 torque);

    /// Sweeps the body's own collider shape along `direction`: the first solid collider met,
    /// skipping triggers, this object's colliders and colliders overlapping at the start. Works
    /// with a disabled collider (query-only bodies).
    [[nodiscard]] std::optional<RaycastHit> sweepTest(Vector3 direction, float maxDistance) const;

    /// Fields: mass, drag, angularDrag, useGravity, isKinematic, freezePositionY, freezeRotation,
    /// collisionDetection ("Discrete" or "Continuous").
    void deserialize(FieldReader& f) override;

  private:
    friend struct PhysicsWorld::Impl;
    PhysicsWorld* world_ = nullptr;
    detail::BodySlot* slot_ = nullptr;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    unsigned constraints_ = kConstraintsNone;
    CollisionDetection detection_ = CollisionDetection::Discrete;
    // Used until the body exists in a world.
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
};

} // namespace engine
