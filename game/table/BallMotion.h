#pragma once
// The corrections the ball scripts lay over the engine's physics, as plain functions of the
// contact data so that they can be checked number by number.
#include "engine/math/Vector3.h"

#include <optional>

namespace engine {
class GameObject;
class Rigidbody;
} // namespace engine

namespace game {

/// Puts a ball at `world`, at rest (its body teleported, velocity and spin cleared).
void putBallAtRest(engine::GameObject& ball, engine::Vector3 world);

/// Below this speed a ball is stopped dead at the next physics step.
inline constexpr float kStopSpeed = 0.5f;
/// At or below this speed every ball counts as at rest.
inline constexpr float kRestSpeed = 0.2f;
/// Contacts slower than this get no ball-on-ball push (and get the separating push instead).
inline constexpr float kPushImpactSpeed = 2.0f;

/// Step hook shared by every ball: remembers the unit travel direction, then stops a ball slower
/// than kStopSpeed (velocity and spin).
void stepBall(engine::Rigidbody& body, engine::Vector3& preVelocity);

/// Velocity after a cushion: the incoming direction mirrored at the cushion normal, at the impact
/// speed, flat on the table.
[[nodiscard]] engine::Vector3 cushionRebound(engine::Vector3 preVelocity, engine::Vector3 normal,
                                             float impactSpeed);

/// Angle in degrees between the travel direction and the direction towards the other ball
/// (-normal), folded into [0, 90] by taking 90 off an angle above 90; 0 for a ball at rest.
[[nodiscard]] float foldedContactAngle(engine::Vector3 preVelocity, engine::Vector3 normal);

/// The push one ball gives the other it touches: none at impact speeds of 2 or less; a glancing
/// contact (82 < angle <= 90) takes `factor` of the other ball's velocity away; otherwise the other
/// ball is pushed along the line of centres by impact speed x `factor`.
[[nodiscard]] std::optional<engine::Vector3> ballPush(engine::Vector3 preVelocity, engine::Vector3 normal,
                                                      float impactSpeed, float factor,
                                                      engine::Vector3 otherVelocity);

/// Loudness of a contact sound from a velocity: (|vx| + |vy| + |vz|) / divisor.
[[nodiscard]] float contactLoudness(engine::Vector3 v, float divisor);

/// What the cue ball's first contact with a ball leaves behind.
struct FirstContactVelocities {
    engine::Vector3 cue;
    engine::Vector3 object;
};

/// Factors and optional spin the first-contact response uses.
struct FirstContactTuning {
    float minCue = 0.3f, avgCue = 0.5f, maxCue = 0.7f, object = 0.7f;
    /// Chosen cue-ball travel (not unit length); the cue ball then leaves at 2 x this.
    std::optional<engine::Vector3> spinDir;
};

/// The cue ball's response to striking an object ball: the object ball leaves along `objectDir`
/// (flattened) at impactSpeed x object factor; the cue ball along the perpendicular on the side
/// it was travelling towards with its speed times 0.7, or 0.3 / 0.5 after a near-full hit
/// (82 <= angle to the perpendicular <= 90; 0.5 above impact speed 10), or at 2 x spin.
[[nodiscard]] FirstContactVelocities firstContactResponse(engine::Vector3 cueVelocity,
                                                          engine::Vector3 objectDir, float impactSpeed,
                                                          const FirstContactTuning& tuning);

/// Horizontal perpendiculars of a flat direction u: left = (-u.z, 0, u.x), right = (u.z, 0, -u.x).
[[nodiscard]] inline engine::Vector3 leftOf(engine::Vector3 u) {
    return {-u.z, 0, u.x};
}
[[nodiscard]] inline engine::Vector3 rightOf(engine::Vector3 u) {
    return {u.z, 0, -u.x};
}
/// Vertical part of a x u, equal to a . left(u): positive when the ball glances to the left.
[[nodiscard]] inline float sideSign(engine::Vector3 a, engine::Vector3 u) {
    return a.z * u.x - a.x * u.z;
}

} // namespace game
