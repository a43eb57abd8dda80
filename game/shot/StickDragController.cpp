/*
 * Turns the position of the power widget's handle into a shot power and pulls the table stick to
 * match. A drag records its start, update() then follows the pointer while moving is set, and the
 * release hands the last stickValue to the match controller and puts the handle back at rest.
 * IsStickPulling on StickController is raised for the drag and stops aiming meanwhile. Pull events
 * from the shooter go through the same DragStick() path on the watching device.
 */
#include "game/shot/StickDragController.h"

#include "engine/assets/FieldReader.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "game/shot/ShotContext.h"
#include "game/shot/StickController.h"
#include "platform/log/Log.h"

#include <array>
#include <cmath>

namespace game {

using engine::Vector3;

namespace {

// Upper bound of each band from 0.1 on (each band includes it): the first band ends at -107,
// the rest are 10.45 long.
constexpr std::array<float, 19> kBandTops = {
    -114.45f, -124.9f, -135.35f, -145.8f, -156.25f, -166.7f, -177.15f, -187.6f, -198.05f, -208.5f,
    -218.95f, -229.4f, -239.85f, -250.3f, -260.75f, -271.2f, -281.65f, -292.1f, -302.55f};

} // namespace

// Power goes in steps of 0.05, and a lower handle gives more: y = -107 gives 0, -110 gives 0.05,
// -130 passes two tops and gives 0.15, and -302.55 or below gives 1. The negated comparison also
// sends NaN to 0.
float StickDragController::powerForHandleY(float y) {
    if (!(y < -107.0f)) return 0.0f;
    int band = 1;
    for (float top : kBandTops)
        if (y <= top) ++band;
    return static_cast<float>(band) / 20.0f;
}

void StickDragController::deserialize(engine::FieldReader& f) {
    f.ref("stick", stick);
}

void StickDragController::onEnable() {
    roomEvents_.push_back(
        RoomEvents::subscribe<RoomCode::PullStick, &StickDragController::StickPullForOpponent>(this));
    roomEvents_.push_back(
        RoomEvents::subscribe<RoomCode::MouseDownOnStick, &StickDragController::OnMouseDownOnStickForOponent>(
            this));
}

void StickDragController::onDisable() {
    roomEvents_.clear();
}

float StickDragController::handleY() const {
    return stick ? stick->transform().localPosition().y : kRestY;
}

void StickDragController::setHandleY(float y) {
    if (!stick) return;
    Vector3 p = stick->transform().localPosition();
    p.y = y;
    stick->transform().setLocalPosition(p);
}

void StickDragController::update() {
    if (!moving) return;
    if (shot::isCash() && !shot::mayControlInCash()) return;
    const Vector3 p = shot::pointerWorld(0);
    const float z = dragStarFrom > 0.5f ? p.z - 2.5f : p.z;
    // The clamp keeps the handle within its track, and the same clamped y feeds the handle, the
    // power and the opponent's event.
    const float y = engine::mathf::clamp(35.0f * z - deltaZ, kMinY, kMaxY);
    setHandleY(y);
    DragStick(y);
    if (shot::isCash() && shot::holdsTurn() && stick)
        shot::sendPullStick(stick->transform().localPosition(), y);
}

void StickDragController::OnMouseDownStick() {
    if (shot::isPractice()) {
        // Ending the pull hints comes first; a tap or ball-in-hand hint that still runs then
        // blocks the press.
        shot::endStickPullHints();
        if (shot::practiceBlocksInput()) return;
    }
    if (shot::isCash()) {
        if (!shot::mayControlInCash()) return;
        shot::sendMouseDownOnStick();
    }
    shot::setBallsTrigger(false);
    if (auto* sc = StickController::Inst) sc->IsStickPulling = true;
}

void StickDragController::OnMouseDragStick() {
    if (shot::isPractice()) {
        shot::endStickPullHints();
        if (shot::practiceBlocksInput()) return;
    }
    if (shot::isCash() && !shot::holdsTurn()) return;
    moving = true;
    if (auto* sc = StickController::Inst) sc->IsStickPulling = true;
    const Vector3 p = shot::pointerWorld(0);
    dragStarFrom = p.z;
    deltaZ = p.z - handleY();
}

void StickDragController::OnMouseUpStick() {
    if (shot::isCash() && !shot::mayControlInCash()) return;
    // A release without a drag fires nothing, nor does one after ResetStick() has ended the drag.
    if (!moving) return;
    dragStarFrom = 0;
    moving = false;
    if (auto* sc = StickController::Inst) sc->IsStickPulling = false;
    // stickValue still holds the power of the last DragStick(); moving the handle back below does
    // not change it.
    shot::stickSliderUp(stickValue);
    setHandleY(kRestY);
}

void StickDragController::DragStick(float stickY) {
    stickValue = powerForHandleY(stickY);
    if (auto* sc = StickController::Inst) sc->PullStickBasedOnUserInput(stickValue);
}

void StickDragController::ResetStick() {
    moving = false;
    if (auto* sc = StickController::Inst) sc->IsStickPulling = false;
    IsTimeOutReceiveAndResetStick = true;
    setHandleY(kRestY);
    // Puts the stick at the cue ball, undoing any pull already shown.
    if (auto* sc = StickController::Inst)
        if (auto* cue = shot::findObject("CueBall")) sc->transform().setPosition(cue->transform().position());
}

void StickDragController::StickPullForOpponent(Vector3 stickLocalPos, float stickYVal) {
    if (!stickLocalPos.isFinite() || !std::isfinite(stickYVal)) {
        platform::Log::error("StickDragController: dropped a stick pull with non-finite values");
        return;
    }
    if (IsTimeOutReceiveAndResetStick) {
        // Pulls still in flight after a time-out keep the stick at rest until the turn changes.
        IsTimeOutReceiveAndResetStick = false;
        ResetStick();
        return;
    }
    if (stick) {
        // Only the handle's height is clamped here; the power comes from stickYVal, where
        // powerForHandleY() keeps the result between 0 and 1.
        stickLocalPos.y = engine::mathf::clamp(stickLocalPos.y, kMinY, kMaxY);
        stick->transform().setLocalPosition(stickLocalPos);
    }
    DragStick(stickYVal);
}

void StickDragController::OnMouseDownOnStickForOponent() {
    shot::setBallsTrigger(false);
    if (auto* sc = StickController::Inst) sc->IsStickPulling = true;
}

// Ends the pull without a strike: unlike OnMouseUpStick(), it does not call stickSliderUp().
void StickDragController::StickUpForOpponent() {
    moving = false;
    if (auto* sc = StickController::Inst) sc->IsStickPulling = false;
    dragStarFrom = 0;
    setHandleY(kRestY);
}

} // namespace game
