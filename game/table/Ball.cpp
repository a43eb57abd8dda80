/*
 * Runs an object ball from play on the table to its place in the return rail. On the table, each
 * physics step records the travel direction, and the contact handlers use it to correct cushion
 * and ball contacts. A "Goal" trigger takes the ball out of the physics: update then carries it
 * along the pocket's markers until the path ends or times out, and the pot is reported once. From
 * the trigger on, IsBallPoted sends contacts to the rail handling, where the ball freezes at the
 * rail's end or behind a ball already waiting.
 */
#include "game/table/Ball.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/BallInfo.h"
#include "game/core/Constant.h"
#include "game/table/BallMotion.h"
#include "game/table/CueBall.h"
#include "game/table/PotedBall.h"
#include "game/table/TableRules.h"

#include <algorithm>
#include <array>

namespace game {

using engine::Vector3;

namespace {

constexpr const char* kPotTimeOut = "PotTimeOut";
/// The pocket path: the first three markers are visited twice.
constexpr std::array<const char*, 12> kPathMarkers{"pt1", "pt2", "pt3", "pt4", "pt5", "pt6",
                                                   "pt1", "pt2", "pt3", "pt7", "pt8", "pt9"};
// Seconds after which the path counts as finished wherever the ball is, so a waypoint it cannot
// reach does not hold back the pot report.
constexpr float kPathTimeOut = 2.0f;
constexpr float kPathFastSpeed = 6.0f;
// Degrees added per rendered frame, not per second.
constexpr float kYawPerFrame = 10.0f;
constexpr float kWaypointReach = 0.1f;

using table_rules::soundOn;

float frameDt() {
    return engine::appTime().deltaTime();
}

} // namespace

void Ball::onAwake() {
    body = gameObject().getComponent<engine::Rigidbody>();
    ballCollider = gameObject().getComponent<engine::Collider>();
    meshRenderer = gameObject().getComponent<engine::MeshRenderer>();
    audioSources = gameObject().getComponents<engine::AudioSource>();
}

void Ball::start() {
    if (gameObject().name() == "8") EightballInitialPos = kFootSpot;
    if (gameObject().name() == "9") NineballIntialPos = kFootSpot;
}

int Ball::number() const {
    return ballNumber(gameObject().name());
}

void Ball::setVisible(bool visible) {
    if (meshRenderer) meshRenderer->enabled = visible;
}

void Ball::setTrigger(bool trigger) {
    if (ballCollider) ballCollider->setIsTrigger(trigger);
}

bool Ball::isTrigger() const {
    return ballCollider && ballCollider->isTrigger();
}

void Ball::playSound(std::size_t i, float volume) {
    if (!soundOn() || i >= audioSources.size() || !audioSources[i]) return;
    audioSources[i]->setVolume(volume);
    audioSources[i]->play();
}

// Leaves the source at whatever volume it last had.
void Ball::playSound(std::size_t i) {
    if (!soundOn() || i >= audioSources.size() || !audioSources[i]) return;
    audioSources[i]->play();
}

// Keeps preVelocity current: the contact handlers take it as the incoming direction, since the
// contact itself may already have changed the body's velocity.
void Ball::fixedUpdate() {
    if (body) stepBall(*body, preVelocity);
}

void Ball::onCollisionEnter(const engine::Collision& c) {
    if (!c.gameObject || c.contacts.empty() || !body) return;
    if (IsBallPoted)
        onPotedContact(c);
    else
        onTableContact(c);
}

// Corrects only this ball at a cushion, and only the other ball at a ball contact. The cushion
// test comes first and returns, so a border never reaches the ball rules.
void Ball::onTableContact(const engine::Collision& c) {
    engine::GameObject& other = *c.gameObject;
    const engine::ContactPoint& cp = c.contacts.front();
    const float impact = c.relativeVelocity.length();

    if (other.tagContains("border")) {
        table_rules::borderHit();
        // The three velocity components are summed and divided by 8: (3, 0, 5) plays at volume 1.
        playSound(2, contactLoudness(body->velocity(), 8.0f));
        body->setVelocity(cushionRebound(preVelocity, cp.normal, impact));
        return;
    }

    // Without a Constant the factor is 0 and the pushes below come out as zero vectors.
    const float factor = Constant::Inst ? Constant::Inst->ballToBallForceFactor : 0.0f;
    if (other.tagContains("ball") && !other.compareTag("cueball")) {
        if (!audioSources.empty() && c.rigidbody) {
            const float a = contactLoudness(body->velocity(), 1.0f);
            const float b = contactLoudness(c.rigidbody->velocity(), 1.0f);
            // The slower ball sets the volume: sums of 6 and 12 play at 0.6, and a ball standing
            // still makes the click silent.
            playSound(0, std::min(a, b) / 10.0f);
        }
        if (!c.rigidbody) return;
        if (auto push = ballPush(preVelocity, cp.normal, impact, factor, c.rigidbody->velocity()))
            c.rigidbody->addVelocityChangeAtPoint(*push, cp.point);
        return;
    }

    if (other.compareTag("cueball")) {
        const CueBall* cue = other.getComponent<CueBall>();
        // CueBall sets this flag a short delay after its first ball contact. Until then this ball
        // adds no push, so the velocities CueBall chose for that contact stand.
        if (!cue || !cue->IsFirstTargetHited || !c.rigidbody) return;
        if (auto push = ballPush(preVelocity, cp.normal, impact, factor, c.rigidbody->velocity()))
            c.rigidbody->addVelocityChangeAtPoint(*push, cp.point);
    }
}

// Separates slow balls that stay in touch. The normal points at this ball, so the negative factor
// pushes the other one away: an impact of 1.5 gives it 0.3. An impact of exactly 2 gets neither
// this push nor the one in onTableContact.
void Ball::onCollisionStay(const engine::Collision& c) {
    if (IsBallPoted || !c.gameObject || c.contacts.empty() || !c.rigidbody) return;
    const engine::GameObject& other = *c.gameObject;
    if (!other.tagContains("ball") || other.tagContains("cueball")) return;
    const float impact = c.relativeVelocity.length();
    if (impact < kPushImpactSpeed) {
        const engine::ContactPoint& cp = c.contacts.front();
        c.rigidbody->addVelocityChangeAtPoint(cp.normal.normalized() * (-0.2f * impact), cp.point);
    }
}

void Ball::onPotedContact(const engine::Collision& c) {
    engine::GameObject& other = *c.gameObject;
    if (other.compareTag("ball")) {
        const Ball* resting = other.getComponent<Ball>();
        // A kinematic body or IsBallTouch_End marks a ball that has stopped in the queue. Stopping
        // against it sets both on this ball too, so the next arrival stops here in turn and the
        // queue grows ball by ball.
        const bool queued =
            (c.rigidbody && c.rigidbody->isKinematic()) || (resting && resting->IsBallTouch_End);
        if (queued) {
            body->setIsKinematic(true);
            IsBallTouch_End = true;
            IsPotAnimationRunning = false;
        }
        return;
    }
    if (other.tagContains("grillturn")) {
        IsBallTouch_Turn = true;
        body->setRotation(engine::Quaternion::identity());
        return;
    }
    if (other.tagContains("grillend")) {
        IsPotAnimationRunning = false;
        IsBallTouch_End = true;
        body->setIsKinematic(true);
        // The 8 never waits on the rail: it leaves the view.
        if (gameObject().name() == "8") {
            Vector3 p = body->position();
            p.y = 100.0f;
            body->setPosition(p);
            body->setRotation(engine::Quaternion::identity());
        }
    }
}

void Ball::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& g = other.gameObject();
    const std::string& name = g.name();
    if (name.find("Goal") != std::string::npos) {
        enterPocket(g);
        return;
    }
    // Passing the counter lowers the count only for a ball flagged as on the rail.
    if (name.find("GrillCounter") != std::string::npos && IsBallOnGrill && PotedBall::Inst)
        --PotedBall::Inst->PotedBallCounter;
}

// Starts the path once: another "Goal" trigger before the reset only refreshes the two targets and
// leaves the running path alone.
void Ball::enterPocket(engine::GameObject& goal) {
    if (!IsBallSendForMovement && body) {
        playSound(1);
        GoalMovementPos.clear();
        // A marker that is not found still takes its slot as null, so the indices that update
        // compares against keep their meaning.
        for (const char* marker : kPathMarkers)
            GoalMovementPos.push_back(goal.findChild(marker));

        // Frees the body from any frozen axis and clears its motion, because update places it by
        // hand from here on.
        body->setConstraints(engine::kConstraintsNone);
        body->setVelocity(Vector3::zero());
        body->setAngularVelocity(Vector3::zero());
        // As a trigger the ball passes through the pocket and other balls without being deflected.
        setTrigger(true);
        body->setRotation(engine::Quaternion::identity());
        IsPotAnimationRunning = true;
        table_rules::ballEnteredPocket();
        index = 0;
        if (GoalMovementPos[0]) {
            nextPoint = GoalMovementPos[0]->transform().position();
            body->setPosition(nextPoint);
        }
        canBallMoveForGoal = true;
        IsBallSendForMovement = true;
    }
    IsBallPoted = true;
    AfterPotTarget1Obj = goal.child(0);
    AfterPotTarget2Obj = goal.findChild("Target1");
}

void Ball::update() {
    if (!canBallMoveForGoal || !body || GoalMovementPos.empty()) return;
    const std::size_t i =
        static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(GoalMovementPos.size()) - 1));
    // A missing marker leaves the target where it was: the ball moves on from there.
    if (GoalMovementPos[i]) nextPoint = GoalMovementPos[i]->transform().position();
    // Scaling by the frame time keeps the pace independent of the frame rate: at speed 4 and 60
    // frames a second the ball moves about 0.067 units per frame.
    const Vector3 pos = Vector3::moveTowards(body->position(), nextPoint, speed * frameDt());
    body->setPosition(pos);
    Vector3 euler = body->rotation().eulerAngles();
    euler.y += kYawPerFrame;
    body->setRotation(engine::Quaternion::euler(euler));

    // Arms the time-out on the path's first frame only; arming it every frame could keep putting
    // it off.
    if (!isInvokeForPot) {
        isInvokeForPot = true;
        invoke(kPotTimeOut, kPathTimeOut, [this] { finishPotPath(); });
    }
    // Index 11 is set on reaching waypoint 10. The next frame takes one step towards the last
    // marker and ends here, without waiting for the ball to arrive there.
    if (index >= 11) {
        finishPotPath();
        return;
    }
    if (Vector3::distance(pos, nextPoint) < kWaypointReach) {
        if (index <= 10) {
            ++index;
            // Index 8 is the second visit to pt3; from there on the ball runs at 6 units per
            // second.
            if (index == 8) speed = kPathFastSpeed;
        }
        const std::size_t n = static_cast<std::size_t>(index);
        if (n < GoalMovementPos.size() && GoalMovementPos[n])
            nextPoint = GoalMovementPos[n]->transform().position();
    }
}

void Ball::finishPotPath() {
    // One report per ball: whichever of the path end and the time-out comes first wins.
    if (!canBallMoveForGoal) return;
    // Cleared before anything else, so a second call returns at the check above.
    canBallMoveForGoal = false;
    cancelInvoke(kPotTimeOut);
    // Solid and under gravity again, the ball can roll along the rail and register its contacts
    // there.
    setTrigger(false);
    if (body) body->setUseGravity(true);
    OnBallPotAnimationDone();
}

// The rules hear of the pot before the ball is hidden and handed to the sequence that shows it on
// the rail. That sequence is started on PotedBall, not on this ball.
void Ball::OnBallPotAnimationDone() {
    table_rules::ballPotted(*this);
    IsBallTouch_Bottom = true;
    setVisible(false);
    setTrigger(false);
    if (PotedBall::Inst) PotedBall::Inst->startSequence(PotedBall::Inst->ShowBallOnGrill(this));
}

// Clears both start flags so that the next pocket can start a path and arm its own time-out. The
// old timer is cancelled because it could otherwise cut a later path short. IsBallPoted and the
// rail flags are left as they are.
void Ball::ResetPotedAnimationVariables() {
    canBallMoveForGoal = false;
    cancelInvoke(kPotTimeOut);
    GoalMovementPos.clear();
    nextPoint = Vector3::zero();
    index = 0;
    IsBallSendForMovement = false;
    isInvokeForPot = false;
}

} // namespace game
