/*
 * Handles the cue ball's contacts, its fall into a pocket and its return to the table. At a ball
 * contact it replaces both balls' velocities with a computed response, and the list of objects
 * touched so far tells it whether this contact is the first. A pocket trigger supplies the target
 * that the fall sequence steers towards; reaching the floor reports the pot and hands the ball to
 * PotedBall's rail sequence. The rail's end freezes the ball until the rules put it back. The
 * contact lists and pot flags persist until their clearing methods are called.
 */
#include "game/table/CueBall.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/Constant.h"
#include "game/table/Ball.h"
#include "game/table/BallMotion.h"
#include "game/table/PotedBall.h"
#include "game/table/TableRandom.h"
#include "game/table/TableRules.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace game {

using engine::Vector3;

namespace {

// Names the timer so that a new contact can cancel and restart it.
constexpr const char* kFirstHitTimer = "FirstTargetHited";
constexpr float kFirstHitDelay = 0.1f;
// A tenth of the push that object balls use among themselves while in touch.
constexpr float kStayPush = 0.02f;
/// Physics steps without progress after which a falling cue ball counts as down.
constexpr int kFallStallSteps = 30;

using table_rules::soundOn;

void setRendererVisible(engine::GameObject* g, bool show) {
    if (!g) return;
    if (auto* r = g->getComponent<engine::MeshRenderer>()) r->enabled = show;
}

} // namespace

void CueBall::onAwake() {
    body = gameObject().getComponent<engine::Rigidbody>();
    ballCollider = gameObject().getComponent<engine::Collider>();
    cueball_child = gameObject().child(0);
    audioSources = gameObject().getComponents<engine::AudioSource>();
}

void CueBall::start() {
    // Kept as the ball's spot for a return before the rack is broken.
    IntialCueBallPos = transform().position();
}

void CueBall::playSound(std::size_t i, float volume) {
    if (!soundOn() || i >= audioSources.size() || !audioSources[i]) return;
    // A negative volume means that the source keeps its own setting; the pocket drop uses this.
    if (volume >= 0) audioSources[i]->setVolume(volume);
    audioSources[i]->play();
}

void CueBall::fixedUpdate() {
    if (body) stepBall(*body, preVelocity);
}

void CueBall::onCollisionEnter(const engine::Collision& c) {
    if (!c.gameObject || c.contacts.empty() || !body) return;
    engine::GameObject& other = *c.gameObject;
    const Vector3 k = c.contacts.front().normal.normalized();
    const float impact = c.relativeVelocity.length();

    // Recorded before the branches below, so a list of one means that this is the first contact
    // since the last clearing. The table bed is left out, but a cushion counts: a ball hit after a
    // cushion is no longer held to the aim's prediction.
    if (!other.tagContains("base")) CueBallColliderObjs.push_back(&other);

    if (other.tagContains("Corner")) {
        table_rules::ballsSolidAgain();
        table_rules::borderHit();
    } else if (other.tagContains("goalbottom")) {
        onPocketFloor();
    } else if (other.tagContains("border")) {
        playSound(2, contactLoudness(body->velocity(), 8.0f));
        table_rules::ballsSolidAgain();
        table_rules::borderHit();
        // Unlike an object ball, the cue ball loses its spin at a cushion.
        const Vector3 v = cushionRebound(preVelocity, k, impact);
        // Clearing the spin stops it from bending the rebound that is set next.
        body->setVelocity(Vector3::zero());
        body->setAngularVelocity(Vector3::zero());
        body->setVelocity(v);
    } else if (other.tagContains("ball")) {
        onBallContact(c, k, impact);
    } else if (other.tagContains("grillturn")) {
        IsCueBallTouch_Turn = true;
        body->setRotation(engine::Quaternion::identity());
    } else if (other.tagContains("grillend")) {
        // Stops the ball only while the rules are waiting for its return.
        if (table_rules::cueBallAwaitsReplacement()) stopOnRail();
    }
}

// Called on touching the floor, or by fallIntoPocket when the ball stalls. Setting
// IsCueBallTouch_Bottom is what ends that sequence's loop.
void CueBall::onPocketFloor() {
    IsCueBallTouch_Bottom = true;
    IsCueBallPotAnimationRunning = true;
    IsCueBallPoted = true;
    table_rules::cueBallPotted(*this);
    HideCueBallAndMoveToGrill();
}

// Sorts out arrival on the rail first, then the first-ball rule, and only then the velocities. A
// contact that is left to the engine has therefore still started the timer and been judged by the
// rule.
void CueBall::onBallContact(const engine::Collision& c, Vector3 k, float impact) {
    engine::GameObject& other = *c.gameObject;
    const Ball* otherBall = other.getComponent<Ball>();

    // A ball resting in the rail's queue: the potted cue ball has arrived.
    if ((c.rigidbody && c.rigidbody->isKinematic()) || (otherBall && otherBall->IsBallTouch_End)) {
        stopOnRail();
        return;
    }
    // Each further contact before the flag is set restarts the delay: contacts at 0 and 0.06 s set
    // it at 0.16 s. Object balls add their own push to the cue ball only once it is set.
    if (!IsFirstTargetHited) {
        cancelInvoke(kFirstHitTimer);
        invoke(kFirstHitTimer, kFirstHitDelay, [this] { IsFirstTargetHited = true; });
    }

    // The flag is set before the rule runs, so later contacts skip it for as long as the flag
    // stays set.
    if (!IsBallCollisionChecked && table_rules::firstBallRuleDue()) {
        IsBallCollisionChecked = true;
        table_rules::runFirstBallRule();
    }

    // A first contact with a ball the aim did not predict is left to the engine.
    if (CueBallColliderObjs.size() <= 1 && other.name() != table_rules::predictedTarget()) return;
    if (!c.rigidbody) return;
    table_rules::ballsSolidAgain();

    const std::optional<Vector3> aimed = table_rules::aimedObjectDirection();
    // The first contact sends the object ball along the aimed line, so that it goes where the aim
    // showed. Later contacts, or a shot without an aimed direction, use the line from this ball to
    // the other.
    Vector3 u = CueBallColliderObjs.size() < 2 && aimed ? *aimed : -k;

    if (!audioSources.empty()) {
        const float a = contactLoudness(body->velocity(), 1.0f);
        const float b = contactLoudness(c.rigidbody->velocity(), 1.0f);
        playSound(0, std::min(a, b) / 10.0f);
    }

    // Flattened to keep the shot on the table. A vertical normal would leave a zero vector, which
    // gives no direction to look along.
    u.y = 0.0f;
    if (cueball_child && !(u == Vector3::zero()))
        cueball_child->transform().setRotation(engine::Quaternion::lookRotation(u));
    DecideBallVelocityBasedOnCollisionAngleAndCollisionVelocity(*c.rigidbody, u, impact);
}

// Overwrites the velocities of both balls; what the physics engine made of the contact is
// discarded. Without a Constant the defaults of FirstContactTuning apply.
void CueBall::DecideBallVelocityBasedOnCollisionAngleAndCollisionVelocity(engine::Rigidbody& other, Vector3 u,
                                                                          float impactSpeed) {
    if (!body) return;
    FirstContactTuning t;
    if (const Constant* k = Constant::Inst) {
        t.minCue = k->min_CueForceFactor;
        t.avgCue = k->avg_CueForceFactor;
        t.maxCue = k->max_CueForceFactor;
        t.object = k->otherBallForceFactor;
    }
    // A chosen spin replaces the sideways deflection: the cue ball leaves at twice the spin
    // vector, whatever its speed. The marker on the button goes back to its centre at the same
    // time.
    if (const std::optional<Vector3> spin = table_rules::takeSpin()) {
        if (auto* app = engine::Application::currentOrNull())
            if (auto* marker = app->find("Btn_Marker")) marker->transform().setLocalPosition(Vector3::zero());
        t.spinDir = *spin;
    }
    // Must be computed before the lines below clear the body, since it reads the cue ball's
    // current velocity.
    const FirstContactVelocities out = firstContactResponse(body->velocity(), u, impactSpeed, t);
    other.setVelocity(Vector3::zero());
    other.setAngularVelocity(Vector3::zero());
    body->setVelocity(Vector3::zero());
    body->setAngularVelocity(Vector3::zero());
    other.setVelocity(out.object);
    body->setVelocity(out.cue);
}

void CueBall::onCollisionStay(const engine::Collision& c) {
    if (!c.gameObject || c.contacts.empty() || !body) return;
    engine::GameObject& other = *c.gameObject;
    // Grows with each reported stay, not with each new object, so the prediction test below can
    // hold back only the first entry after a clearing.
    if (!other.tagContains("base")) CueBallCollisionStayObjs.push_back(&other);

    if (other.tagContains("Corner")) {
        startFall();
        return;
    }
    const Vector3 k = c.contacts.front().normal.normalized();
    const float impact = c.relativeVelocity.length();
    if (other.tagContains("ball")) {
        if (CueBallCollisionStayObjs.size() <= 1 && other.name() != table_rules::predictedTarget()) return;
        // Pushes the two balls apart by equal and opposite amounts: an impact of 1 changes each by
        // 0.02.
        if (impact < kPushImpactSpeed && c.rigidbody) {
            const Vector3 centre = other.transform().position();
            c.rigidbody->addVelocityChangeAtPoint(k * (-kStayPush * impact), centre);
            body->addVelocityChangeAtPoint(k * (kStayPush * impact), centre);
        }
        return;
    }
    // Eases a slow ball off the cushion it is resting against; only the cue ball is moved.
    if (other.tagContains("border") && impact < kPushImpactSpeed)
        body->addVelocityChangeAtPoint(k * (kStayPush * impact), other.transform().position());
}

void CueBall::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& goal = other.gameObject();
    if (goal.name().find("Goal") == std::string::npos || !body) return;
    // On the table the height is frozen and gravity is off; both must be lifted before the ball
    // can drop.
    body->setUseGravity(true);
    body->setConstraints(engine::kConstraintsNone);
    IsCueBallTriggerGoal = true;
    // These targets have to be set before a fall can begin: startFall does nothing without the
    // second one.
    AfterPotTarget1Obj = goal.child(0);
    AfterPotTarget2Obj = goal.findChild("Target1");
    table_rules::cueBallEnteredPocket();
    IsCueBallTrigerStart = true;
    playSound(1, -1.0f);
    // A slow ball would hang in the jaws: draw it into the mouth.
    if (body->speed() <= kPullSpeed && AfterPotTarget1Obj)
        body->addVelocityChange(AfterPotTarget1Obj->transform().position() - body->position());
}

// Repeats while the ball is inside the pocket, so the fall starts even if the ball touches no jaw;
// startFall ignores the repeats.
void CueBall::onTriggerStay(engine::Collider& other) {
    const engine::GameObject& g = other.gameObject();
    if (g.tagContains("Corner") || g.name().find("Goal") != std::string::npos) startFall();
}

void CueBall::startFall() {
    // Rubbing a jaw without having entered a pocket gives no place to fall to: the ball plays on.
    if (IsCueBallMoveToBottom || !AfterPotTarget2Obj) return;
    IsCueBallMoveToBottom = true;
    startSequence(fallIntoPocket(), "FallIntoPocket");
}

// Moves the ball by hand towards the pocket's Target1, one step per physics step. Gravity is off
// so that it does not add to these steps. The loop ends when onPocketFloor sets
// IsCueBallTouch_Bottom, through a contact or through the stall count.
engine::Sequence CueBall::fallIntoPocket() {
    body->setVelocity(Vector3::zero());
    body->setRotation(engine::Quaternion::identity());
    body->setUseGravity(false);
    // Starts at the largest float, so the first measured distance counts as progress.
    float closest = std::numeric_limits<float>::max();
    int stalled = 0;
    while (!IsCueBallTouch_Bottom) {
        const Vector3 target = AfterPotTarget2Obj->transform().position();
        const float step = kFallSpeed * engine::appTime().fixedDeltaTime();
        body->setPosition(Vector3::moveTowards(body->position(), target, step));
        // A new random angle about x at each step makes the ball appear to tumble.
        body->setRotation(engine::Quaternion::euler(TableRandom::angle(), 0.0f, 0.0f));
        co_await engine::NextPhysicsStep{};
        // A ball wedged on the way down (or a floor that is not where the marker says) must not
        // keep the table busy for ever: it counts as down once it stops getting closer.
        const float d = Vector3::distance(body->position(), target);
        // Only a gain of more than 0.001 resets the count. With physics steps of 0.02 s, 30 steps
        // without one come to 0.6 s.
        if (d < closest - 1e-3f) {
            closest = d;
            stalled = 0;
        } else if (++stalled >= kFallStallSteps && !IsCueBallTouch_Bottom) {
            onPocketFloor();
        }
    }
}

void CueBall::stopOnRail() {
    if (!body) return;
    body->setVelocity(Vector3::zero());
    body->setAngularVelocity(Vector3::zero());
    // Once kinematic, the ball no longer reacts to contacts; ResetCueBall has to undo this before
    // it can be played again.
    body->setIsKinematic(true);
    canCreateNewBall = true;
    IsCueBallTouch_End = true;
    IsCueBallPotAnimationRunning = false;
    IsCueBallTrigerStart = false;
    // Raises the ball to local height 50, away from the rail, and levels its rotation before the
    // rules are told.
    Vector3 local = transform().localPosition();
    local.y = 50.0f;
    transform().setLocalPosition(local);
    transform().setLocalEulerAngles(Vector3::zero());
    table_rules::cueBallOffRail();
}

// The list is in order of contact, so the first ball found is the one hit first, even after
// cushions. Null means that no ball has been touched since the last clearing.
engine::GameObject* CueBall::CheckFirstBallHitWithCueBall() const {
    for (engine::GameObject* g : CueBallColliderObjs)
        if (g && g->tagContains("ball")) return g;
    return nullptr;
}

// Needed before each new shot: with old entries left in, the next ball contact would not count as
// the first and would ignore the aim.
void CueBall::ClearColliderListOfCue() {
    CueBallColliderObjs.clear();
    CueBallCollisionStayObjs.clear();
}

// Playing state: with its height frozen and gravity off, the ball stays in the table plane.
void CueBall::ResetCueBallVariables() {
    if (!body) return;
    body->setUseGravity(false);
    body->setConstraints(engine::kFreezePositionY);
}

void CueBall::ResetCueBall() {
    IsCueBallTouch_End = false;
    IsCueBallOnGrill = false;
    IsCueBallTouch_Turn = false;
    if (body) body->setIsKinematic(false);
}

void CueBall::EnableCueBall(bool show) {
    setRendererVisible(&gameObject(), show);
    setRendererVisible(cueball_child, show);
}

// The sequence is started on PotedBall under its own name, which lets it be addressed separately
// from those of the object balls.
void CueBall::HideCueBallAndMoveToGrill() {
    table_rules::cueBallToRail();
    EnableCueBall(false);
    if (PotedBall::Inst)
        PotedBall::Inst->startSequence(PotedBall::Inst->ShowCueBAllOnGrill(this), PotedBall::kCueBallRail);
}

// After the break the ball returns to its parent's origin, before it to its starting position. It
// is placed while still hidden and shown last.
void CueBall::SetCueBallOnTableAfterPoted() {
    table_rules::cueBallOffRail();
    if (table_rules::rackBroken())
        transform().setLocalPosition(Vector3::zero());
    else
        transform().setPosition(IntialCueBallPos);
    ResetCueBall();
    EnableCueBall(true);
}

// Makes the ball ready to be potted again. The fall sequence has to be stopped as well: with
// IsCueBallTouch_Bottom back to false, a loop still running would go on dragging the ball into the
// pocket.
void CueBall::ClearPotState() {
    IsCueBallPoted = false;
    IsCueBallTouch_Bottom = false;
    IsCueBallMoveToBottom = false;
    IsCueBallTrigerStart = false;
    IsCueBallPotAnimationRunning = false;
    IsCueBallTriggerGoal = false;
    stopSequence("FallIntoPocket");
    if (body) {
        body->setUseGravity(false);
        body->setConstraints(engine::kFreezePositionY);
    }
}

} // namespace game
