/*
 * Computes the velocities that the ball scripts impose on top of the physics engine. stepBall
 * supplies the travel direction that cushionRebound and ballPush later read, while
 * firstContactResponse works from the cue ball's current velocity. Contact normals point at the
 * ball being handled, so the negated normal leads to the other ball.
 */
#include "game/table/BallMotion.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace game {

void putBallAtRest(engine::GameObject& g, engine::Vector3 world) {
    if (auto* body = g.getComponent<engine::Rigidbody>()) {
        body->setPosition(world);
        body->setVelocity(engine::Vector3::zero());
        body->setAngularVelocity(engine::Vector3::zero());
    } else {
        g.transform().setPosition(world);
    }
}

using engine::Vector3;

void stepBall(engine::Rigidbody& body, Vector3& preVelocity) {
    const Vector3 v = body.velocity();
    // Recorded before the stop below, so a ball halted in this step keeps its last direction until
    // the next one.
    preVelocity = v.normalized();
    if (v.length() < kStopSpeed && !body.isKinematic()) {
        body.setVelocity(Vector3::zero());
        body.setAngularVelocity(Vector3::zero());
    }
}

// The normal must have unit length. Direction (0.6, 0, 0.8) against normal (0, 0, -1) at speed 5
// leaves as (3, 0, -4).
Vector3 cushionRebound(Vector3 preVelocity, Vector3 normal, float impactSpeed) {
    const Vector3 r = preVelocity - normal * (2.0f * Vector3::dot(preVelocity, normal));
    return {r.x * impactSpeed, 0.0f, r.z * impactSpeed};
}

float foldedContactAngle(Vector3 preVelocity, Vector3 normal) {
    if (preVelocity == Vector3::zero()) return 0.0f;
    float theta = Vector3::angle(preVelocity, -normal.normalized());
    if (theta > 90.0f) theta -= 90.0f;
    return theta;
}

std::optional<Vector3> ballPush(Vector3 preVelocity, Vector3 normal, float impactSpeed, float factor,
                                Vector3 otherVelocity) {
    if (!(impactSpeed > kPushImpactSpeed)) return std::nullopt;
    const Vector3 k = normal.normalized();
    const float theta = foldedContactAngle(preVelocity, k);
    if (theta > 82.0f && theta <= 90.0f) return otherVelocity * -factor;
    // An impact of 5 with factor 0.5 pushes the other ball away at 2.5.
    return -k * (impactSpeed * factor);
}

float contactLoudness(Vector3 v, float divisor) {
    return (std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z)) / divisor;
}

FirstContactVelocities firstContactResponse(Vector3 cueVelocity, Vector3 objectDir, float impactSpeed,
                                            const FirstContactTuning& t) {
    Vector3 u = objectDir;
    u.y = 0.0f;
    const Vector3 v = cueVelocity.normalized();
    const float s = sideSign(v, u);
    // With u = (0, 0, 1) and cue velocity (3, 0, 4), s is -0.6, so the side is (1, 0, 0). The
    // angle is about 53 degrees and the factor stays 0.7: the cue ball leaves at (3.5, 0, 0). A
    // dead-straight hit gives s = 0 and takes the left side.
    const Vector3 side = s < 0.0f ? rightOf(u) : leftOf(u);
    const float alpha = Vector3::angle(v, side);
    float factor = t.maxCue;
    if (alpha >= 82.0f && alpha <= 90.0f) factor = impactSpeed <= 10.0f ? t.minCue : t.avgCue;

    FirstContactVelocities out;
    out.object = u * (impactSpeed * t.object);
    if (t.spinDir)
        out.cue = *t.spinDir * 2.0f;
    else
        out.cue = side * (cueVelocity.length() * factor);
    return out;
}

} // namespace game
