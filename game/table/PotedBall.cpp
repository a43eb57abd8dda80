/*
 * Moves potted balls along the return rail by setting their positions once per physics step. Both
 * kinds of ball take the same path: placed at the start point, brought to the bend by rollToTurn,
 * then moved towards the end point. Touch flags kept on the ball end each leg, so the sequences
 * depend on those flags being clear when a trip begins. Object balls also share PotedBallCounter,
 * which spaces out their starts.
 */
#include "game/table/PotedBall.h"

#include "engine/app/Application.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"
#include "game/table/TableRandom.h"
#include "game/table/TableRules.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {

/// Steps a body may sit on a rail point without touching its collider before it counts as there.
constexpr int kStuckSteps = 3;

engine::GameObject* findPoint(const char* name) {
    auto* app = engine::Application::currentOrNull();
    return app ? app->find(name) : nullptr;
}

float stepLength(float speed) {
    return speed * engine::appTime().fixedDeltaTime();
}

// Gravity goes off and old speed is cleared so that nothing but the sequence moves the ball.
void placeAtStart(engine::Rigidbody& body, const engine::GameObject* start) {
    if (start) body.setPosition(start->transform().position());
    body.setVelocity(Vector3::zero());
    body.setRotation(Quaternion::identity());
    body.setUseGravity(false);
}

} // namespace

void PotedBall::onAwake() {
    GrillStartPoint = findPoint("GrillStartPoint");
    GrillTurnPoint = findPoint("GrillTurnPoint");
    GrillEndPoint = findPoint("GrillEndPoint");
}

// A fresh random angle about x at each call makes the ball seem to tumble; y and z follow this
// object's own rotation.
Vector3 PotedBall::rollingEuler() const {
    const Vector3 rail = transform().eulerAngles();
    return {TableRandom::angle(), rail.y, rail.z};
}

// The callbacks let both ball classes share this leg: touchedTurn reads the ball's flag and
// reachedTurn sets it. Without a turn point, only a flag set elsewhere ends the loop.
engine::Sequence PotedBall::rollToTurn(engine::Rigidbody& body, std::function<bool()> touchedTurn,
                                       std::function<void()> reachedTurn) {
    const Quaternion upsideDown = Quaternion::euler(180.0f, 0.0f, 0.0f);
    int stuck = 0;
    while (!touchedTurn()) {
        if (GrillTurnPoint) {
            const Vector3 target = GrillTurnPoint->transform().position();
            body.setPosition(Vector3::moveTowards(body.position(), target, stepLength(kTurnSpeed)));
            // A rail whose bend collider is out of the way must not hold the ball forever.
            stuck = body.position() == target ? stuck + 1 : 0;
            // The count restarts whenever the ball is off the point, so this fires on the fourth
            // step in a row spent there.
            if (stuck > kStuckSteps) reachedTurn();
        }
        body.setRotation(upsideDown);
        co_await engine::NextPhysicsStep{};
    }
    body.setRotation(Quaternion::identity());
    body.setVelocity(Vector3::zero());
    body.setAngularVelocity(Vector3::zero());
}

engine::Sequence PotedBall::ShowBallOnGrill(Ball* ball) {
    if (!ball || !ball->body) co_return;
    // Counted before the wait, so a ball potted meanwhile sees this one and waits longer.
    ++PotedBallCounter;
    // Balls still in transit go first: the second waits 2.3 s, the third 3.3 s, and so on.
    if (PotedBallCounter >= 2) co_await engine::WaitSeconds(static_cast<float>(PotedBallCounter) + 0.3f);
    // Checked after the wait, since another run may have placed the same ball by then.
    if (ball->IsBallOnGrill) co_return;
    ball->IsBallOnGrill = true;
    engine::Rigidbody& body = *ball->body;
    placeAtStart(body, GrillStartPoint);
    // Shown only once it is at the start point, or it would flash up where it was potted.
    ball->setVisible(true);

    co_await rollToTurn(
        body, [ball] { return ball->IsBallTouch_Turn; }, [ball] { ball->IsBallTouch_Turn = true; });

    int stuck = 0;
    while (!ball->IsBallTouch_End && !body.isKinematic()) {
        if (GrillEndPoint) {
            const Vector3 target = GrillEndPoint->transform().position();
            body.setPosition(Vector3::moveTowards(body.position(), target, stepLength(kEndSpeed)));
            stuck = body.position() == target ? stuck + 1 : 0;
            if (stuck > kStuckSteps) {
                // Same stop as at the end stop's collider.
                ball->IsBallTouch_End = true;
                ball->IsPotAnimationRunning = false;
                // A kinematic body is not pushed by contacts, so balls arriving behind cannot
                // shift it.
                body.setIsKinematic(true);
                break;
            }
        }
        body.setRotation(Quaternion::euler(rollingEuler()));
        co_await engine::NextPhysicsStep{};
    }
}

engine::Sequence PotedBall::ShowCueBAllOnGrill(CueBall* cue) {
    // The cue ball neither waits nor counts in PotedBallCounter; its flag turns away a second
    // trip.
    if (!cue || !cue->body || cue->IsCueBallOnGrill) co_return;
    cue->IsCueBallOnGrill = true;
    engine::Rigidbody& body = *cue->body;
    placeAtStart(body, GrillStartPoint);
    cue->EnableCueBall(true);

    co_await rollToTurn(
        body, [cue] { return cue->IsCueBallTouch_Turn; }, [cue] { cue->IsCueBallTouch_Turn = true; });

    // The rule is asked again each step, so the trip also ends when it turns false.
    while (!cue->IsCueBallTouch_End && table_rules::cueBallOnRail()) {
        if (GrillEndPoint)
            body.setPosition(Vector3::moveTowards(body.position(), GrillEndPoint->transform().position(),
                                                  stepLength(kEndSpeed)));
        body.setRotation(Quaternion::euler(rollingEuler()));
        co_await engine::NextPhysicsStep{};
    }
}

// Stops the sequence by name and leaves the cue ball's rail flags as they are.
void PotedBall::StopCueBallOnGrill() {
    stopSequence(kCueBallRail);
}

} // namespace game
