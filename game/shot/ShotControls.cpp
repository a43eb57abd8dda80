// The shot controls' side of what the rules ask of them.
#include "game/rules/ShotControls.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/shot/DrawLineHandler.h"
#include "game/shot/StickController.h"
#include "game/shot/StickDragController.h"

namespace game::shot_controls {

// ResetStick() also raises the time-out flag, so a caller that wants the opponent's pulls shown
// again must follow with clearTimeOutReset().
void resetStick() {
    if (auto* s = StickDragController::Inst) s->ResetStick();
}

void drawAimLine() {
    if (auto* d = DrawLineHandler::Inst) d->DrawLine();
}

engine::GameObject* stick() {
    return StickController::Inst ? &StickController::Inst->gameObject() : nullptr;
}
bool stickPulling() {
    return StickController::Inst && StickController::Inst->IsStickPulling;
}
void setStickPositionValue() {
    if (auto* s = StickController::Inst) s->SetStickPositionValue();
}

bool hasBallHand() {
    return CueBallMoveHandler::Inst != nullptr;
}
void resetBallMovement() {
    if (auto* hand = CueBallMoveHandler::Inst) hand->ResetMovementObjs(false);
}
void moveHandTo(engine::Vector3 position) {
    if (auto* hand = CueBallMoveHandler::Inst) hand->transform().setPosition(position);
}
// A hand being dragged keeps its place; otherwise this would pull it from under the finger to the
// given position.
void handFollows(engine::Vector3 position) {
    if (auto* hand = CueBallMoveHandler::Inst; hand && !hand->dragging)
        hand->transform().setPosition(position);
}
void showHand(bool show) {
    if (auto* hand = CueBallMoveHandler::Inst) hand->ShowHandOnCueBall(show);
}
// Touch is taken when the hand has a collider and it is enabled; a missing hand or collider gives
// false.
bool handTakesTouch() {
    const auto* hand = CueBallMoveHandler::Inst;
    const auto* touch = hand ? hand->gameObject().getComponent<engine::Collider>() : nullptr;
    return touch && touch->enabled();
}
// Moves the hand before enabling its touch and showing it, so it does not appear at its old spot.
void offerBallInHand(engine::Vector3 position) {
    if (auto* hand = CueBallMoveHandler::Inst) {
        hand->transform().setPosition(position);
        hand->EnableObjectForTouch(true);
        hand->ShowHandOnCueBall(true);
    }
}
void showBallInHand() {
    if (auto* hand = CueBallMoveHandler::Inst) {
        hand->EnableObjectForTouch(true);
        hand->ShowHandOnCueBall(true);
    }
}
// While this flag is up, StickPullForOpponent() answers each finite pull with another reset, so it
// has to be lowered before the opponent's power handle can move again.
void clearTimeOutReset() {
    if (auto* s = StickDragController::Inst) s->IsTimeOutReceiveAndResetStick = false;
}
void setBallForMovement() {
    if (auto* hand = CueBallMoveHandler::Inst) hand->SetBallForMovement();
}

void hideBallInHand() {
    if (auto* hand = CueBallMoveHandler::Inst) {
        hand->ShowHandOnCueBall(false);
        hand->EnableObjectForTouch(false);
    }
}

bool placingBall() {
    return CueBallMoveHandler::Inst && CueBallMoveHandler::Inst->IsBallDragging;
}

// True during a drag as well as while the hand can be touched, so the answer holds even with the
// collider off mid-drag. Through required() it counts on a hand in the scene, unlike
// hasBallHand().
bool ballInHand() {
    const CueBallMoveHandler& hand = CueBallMoveHandler::required();
    const auto* touch = hand.gameObject().getComponent<engine::Collider>();
    return hand.IsBallDragging || (touch && touch->enabled());
}

} // namespace game::shot_controls
