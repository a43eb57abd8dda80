#pragma once
#include "engine/math/Vector3.h"

#include <cstddef>
#include <span>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// One point of a contact, as seen by the receiving collider.
struct ContactPoint {
    /// World point between the two surfaces.
    Vector3 point{};
    /// Unit normal pointing from the other body towards the receiver.
    Vector3 normal{};
    /// Distance between the surfaces along the normal; negative while they overlap.
    float separation = 0;
};

/// A contact reported to a behaviour. Valid only during the callback that receives it: the contact
/// points live in the physics world's buffers.
struct Collision {
    /// The other collider, its object and its body (nullptr for a static collider).
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    /// Receiver's velocity minus the other body's, taken before the step resolved the contact;
    /// its length is the impact speed.
    Vector3 relativeVelocity{};
    /// At least one point; the first is the deepest.
    std::span<const ContactPoint> contacts;

    [[nodiscard]] std::size_t contactCount() const { return contacts.size(); }
    [[nodiscard]] const ContactPoint& getContact(std::size_t i) const { return contacts[i]; }
};

} // namespace engine
