/*
 * Turns the cue stick with the aim and slides it along its pull line. On the shooter's device
 * update() starts one RotationStep at a time, which turns the aiming body and then, through
 * faceDummy(), the pivot; in a cash match the new rotation goes to the opponent. On the watching
 * device room events drive the same two objects. Pulling works on stickStartPos and stickEndPos,
 * so SetStickPositionValue() has to run after the stick moves or turns and before
 * PullStickBasedOnUserInput().
 */
#include "game/shot/StickController.h"

#include "engine/app/Application.h"
#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "game/shot/ShotContext.h"
#include "platform/log/Log.h"

#include <cmath>

namespace game {

using engine::Quaternion;
using engine::Vector3;

void StickController::deserialize(engine::FieldReader& f) {
    CueSenstivity = f.getFloat("CueSenstivity", CueSenstivity);
    f.ref("StickTrans", StickTrans);
}

void StickController::onAwake() {
    if (!StickTrans) StickTrans = shot::findObject("StickTrans");
}

void StickController::onEnable() {
    // A rotation step stopped half-way by a disable would otherwise block every later step.
    canCheckAnotherCueRotation = true;
    roomEvents_.push_back(
        RoomEvents::subscribe<RoomCode::StickRotation, &StickController::RotateOponentStick>(this));
    roomEvents_.push_back(
        RoomEvents::subscribe<RoomCode::PullTableStick, &StickController::TableStickPullForOpponent>(this));
}
void StickController::onDisable() {
    canCheckAnotherCueRotation = true;
    roomEvents_.clear();
}

engine::GameObject* StickController::dummyCueBall() {
    // Looks the body up again once the cached one is destroyed; the result may be null, and
    // callers check for that.
    if (!dummy_ || dummy_->isDestroyed()) dummy_ = shot::findObject("DummyCueBall");
    return dummy_;
}

void StickController::update() {
    auto& in = engine::Application::current().input();
    if (in.pointerWentDown()) shot::closeSettingsUnlessPointerOnIt();
    if (shot::isPractice() && shot::practiceBlocksInput()) return;
    if (shot::isCash() && !shot::mayControlInCash()) return;
    if (shot::sidePanelOpen()) return;

    // The flag stays down while a step waits, so steps do not overlap; a frame that finds it down
    // starts none.
    if (canCheckAnotherCueRotation) startSequence(RotationStep(), "RotationStep");

    if (in.pointerWentDown()) {
        shot::checkStickPosOnDragStart();
        if (shot::isCash() && shot::holdsTurn()) shot::sendCheckStickPos();
        isFirstTouch = true;
        displayTouched = true;
        touchMousePos = Vector3::zero();
        if (shot::isPractice()) shot::endStickDragHint();
    }
    if (in.pointerWentUp()) {
        shot::letShotRun();
        displayTouched = false;
    }
}

engine::Sequence StickController::RotationStep() {
    canCheckAnotherCueRotation = false;
    if (!shot::allBallsStable()) {
        canCheckAnotherCueRotation = true;
        co_return;
    }
    const Quaternion r = transform().rotation();
    float a = 0;
    if (IsStickPulling || !displayTouched || isFirstTouch) {
        // A fresh touch may land far from the last one: its first step never turns the stick.
        isFirstTouch = false;
    } else {
        const auto& in = engine::Application::current().input();
        const float x = in.axis("Mouse X");
        const float y = in.axis("Mouse Y");
        const Vector3 p = shot::pointerWorld(0);
        const Vector3 stick = transform().position();
        // Motion on either side of the stick turns it the same way about the ball.
        if (std::fabs(x) > std::fabs(y))
            a = p.z > stick.z ? -x : x;
        else
            a = p.x < stick.x ? -y : y;
        const float dx = p.x - touchMousePos.x;
        const float dy = p.y - touchMousePos.y;
        const float d = 300.0f * std::sqrt(dx * dx + dy * dy);
        // Faster slides turn the stick more: moving 0.1 units since the last step gives d = 30 and
        // a factor of 1.5, while a move under 0.005 units gets the floor of 0.05.
        float m = d < 1.5f ? 0.05f : 0.05f * d;
        if (m > 6.0f) m = 3.0f;
        a *= m;
        touchMousePos = p;
    }
    a *= CueSenstivity;

    co_await engine::WaitSeconds(0.01f);

    // Read again because the finger may have lifted during the wait; the turn is then dropped.
    if (displayTouched) {
        if (auto* dummy = dummyCueBall()) {
            const Vector3 before = dummy->transform().eulerAngles();
            Vector3 e = r.eulerAngles();
            e.y -= a;
            dummy->transform().setRotation(Quaternion::euler(e));
            faceDummy();
            const Vector3 after = dummy->transform().eulerAngles();
            // Comparing the angles before and after keeps a resting finger from sending an event
            // at every step.
            if (shot::holdsTurn() && shot::isCash() && !(before == after))
                shot::sendStickRotation(dummy->transform().rotation());
        }
    }
    canCheckAnotherCueRotation = true;
}

// Copies the aiming body's forward to the pivot, so the body must be turned first. A near-zero
// forward is refused because it gives no direction to look along.
void StickController::faceDummy() {
    auto* dummy = dummyCueBall();
    if (!StickTrans || !dummy) return;
    const Vector3 f = dummy->transform().forward();
    if (f.sqrLength() < 1e-12f) return;
    // The pivot stays where the table started it while the stick itself follows the cue ball:
    // turn it without carrying the stick round the old spot.
    const Vector3 at = transform().position();
    StickTrans->transform().setRotation(Quaternion::lookRotation(f));
    if (&StickTrans->transform() != &transform()) transform().setPosition(at);
}

// With the stick at the origin facing +z, the line runs from z = 0 to z = -5; a pull of 0.5 then
// puts the stick at z = -2.5.
void StickController::SetStickPositionValue() {
    stickStartPos = transform().position();
    stickEndPos = stickStartPos - transform().forward().normalized() * kPullLength;
}

void StickController::PullStickBasedOnUserInput(float value) {
    if (!std::isfinite(value)) return;
    value = engine::mathf::clamp01(value);
    transform().setPosition(stickStartPos + (stickEndPos - stickStartPos) * value);
}

void StickController::RotateOponentStick(Quaternion rotation) {
    // The squared length is tested because a near-zero quaternion cannot be normalized below;
    // other lengths are accepted and scaled to one.
    if (!rotation.isFinite() || Quaternion::dot(rotation, rotation) < 1e-6f) {
        platform::Log::error("StickController: dropped a stick rotation that is not a rotation");
        return;
    }
    auto* dummy = dummyCueBall();
    if (!dummy) return;
    dummy->transform().setRotation(rotation.normalized());
    faceDummy();
}

// Uses the line sent with the event; the local stickStartPos and stickEndPos stay unchanged.
void StickController::TableStickPullForOpponent(Vector3 start, Vector3 end, float value) {
    if (!start.isFinite() || !end.isFinite() || !std::isfinite(value)) {
        platform::Log::error("StickController: dropped a stick pull with non-finite values");
        return;
    }
    value = engine::mathf::clamp01(value);
    transform().setPosition(start + (end - start) * value);
}

} // namespace game
