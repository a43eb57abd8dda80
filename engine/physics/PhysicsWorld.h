#pragma once
// The physics world over Bullet. Bullet stays behind this folder: the public headers only
// forward-declare what they need.
//
// Step and solver choice. A struck ball leaves at up to 40 u/s (radius 0.25); a cushion is a thin
// box. No dynamic body moves more than `maxMotionPerSubstep` (0.08, a third of a radius) in one
// Bullet step: each fixed step is split into as many equal substeps as its fastest body needs
// (five at speed 40 with the default 1/120 s step, one once the balls are slow). Two balls closing
// at 80 u/s then overlap by at most 0.16 before the solver sees them, so neither a ball nor a
// cushion can be passed through, and the contact has its true normal. Bullet's own continuous
// detection stays off: it clamps the motion and resolves the hit a step later, so the contact event
// would carry the post-bounce velocity. The substep count depends only on the state, so runs are
// reproducible bit for bit.
//
// Solver: sequential impulse, 10 iterations, split impulse (penetration recovery adds no energy).
// Drag is applied once per fixed step, v *= max(0, 1 - drag * dt); friction and bounciness combine
// as the average of the two colliders. A contact along a frozen axis (a height-frozen ball on the
// bed) carries no impulse and no friction: the constraint holds the body, and the solver does not
// see it. Two bodies at rest that overlap by less than 1e-5 are left as they are. Height-frozen
// bodies never sleep and keep their pose bit for bit while nothing moves them; other dynamic bodies
// sleep after two seconds of rest. Sphere-box contacts are computed in closed form, the rest by
// Bullet. Contacts are reported from the points the narrow phase found in the step, while the
// surfaces are within `contactOffset` or the solver pushed on them; triggers while they overlap.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// First thing met by a ray or a sweep.
struct RaycastHit {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    Vector3 point{};
    /// Surface normal of the thing met, pointing back towards the query.
    Vector3 normal{};
    float distance = 0;
};

/// Step tuning; the defaults are the ones the header comment argues for.
struct PhysicsStepSettings {
    /// Longest distance a dynamic body may travel in one internal step.
    float maxMotionPerSubstep = 0.08f;
    /// Upper bound on internal steps per fixed step (a very fast body is then less safe, never slow).
    int maxSubsteps = 16;
    int solverIterations = 10;
    /// A contact is reported while the surfaces are closer than this (touching within float noise).
    float contactOffset = 1e-3f;
    /// A trigger is reported once the shapes overlap by more than this.
    float triggerOverlap = 1e-3f;
};

/// Simulates every Rigidbody and Collider of the running application and reports contacts and
/// triggers to their behaviours after each step, in a fixed order (pairs sorted by the creation
/// order of their colliders; the older collider's object hears first).
class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances by `dt` seconds, writes poses back to the transforms, then dispatches events.
    void step(float dt);

    /// Closest collider hit by the ray; triggers only when asked.
    [[nodiscard]] std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                    bool includeTriggers = false) const;
    /// Sweeps a sphere along `direction` for up to `maxDistance`: first solid collider met. Skips
    /// triggers, colliders of `ignore`, and colliders the sphere already overlaps at the start.
    [[nodiscard]] std::optional<RaycastHit> sweepSphere(Vector3 center, float radius, Vector3 direction,
                                                        float maxDistance,
                                                        const GameObject* ignore = nullptr) const;

    [[nodiscard]] Vector3 gravity() const;
    void setGravity(Vector3 g);
    [[nodiscard]] const PhysicsStepSettings& settings() const;
    void setSettings(const PhysicsStepSettings& s);
    /// Internal steps the last fixed step was split into.
    [[nodiscard]] int lastSubstepCount() const;

    // --- Plumbing for the physics components.
    struct Impl;
    [[nodiscard]] Impl& impl() const { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

/// The running application's physics world, or nullptr when no application runs.
[[nodiscard]] PhysicsWorld* currentPhysicsWorld();

} // namespace engine
