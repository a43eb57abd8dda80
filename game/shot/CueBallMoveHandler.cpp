#include "game/shot/CueBallMoveHandler.h"

#include "engine/app/Application.h"
#include "engine/input/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/shot/ShotContext.h"
#include "game/shot/StickController.h"
#include "game/table/CueBall.h"
#include "platform/log/Log.h"

namespace game {

using engine::GameObject;
using engine::Vector3;

namespace {

void setShown(GameObject* g, bool show) {
    if (g && g->activeSelf() != show) g->setActive(show);
}

// Moves a ball and its body together, so the next physics step starts from there. A ball in the
// hand is not rolling: whatever it brushed on the way (a cushion top, a jaw) leaves it no speed.
void placeBall(GameObject& ball, Vector3 world) {
    if (auto* body = ball.getComponent<engine::Rigidbody>()) {
        body->setPosition(world);
        body->setVelocity(Vector3::zero());
        body->setAngularVelocity(Vector3::zero());
    } else {
        ball.transform().setPosition(world);
    }
}

// A ball held in the hand touches nothing: carried over a pocket mouth or a cushion top it must
// neither drop in nor be pushed. Its sweep still works with the collider off.
void setHeld(GameObject* ball, bool held) {
    if (!ball) return;
    if (auto* c = ball->getComponent<engine::Collider>(); c && c->enabled() == held) c->setEnabled(!held);
}

bool isBreakTurn() {
    return shot::turnCount() == 1;
}

} // namespace

void CueBallMoveHandler::onAwake() {
    BallMoveSprite = imageNamed("BallMoveSprite");
    UserHandSprite = imageNamed("UserHandSprite");
    MovementHighlightSprite = imageNamed("MovementHighlightSprite");
    setShown(BallMoveSprite, false);
    setShown(UserHandSprite, false);
    setShown(MovementHighlightSprite, false);
}

void CueBallMoveHandler::onEnable() {
    roomEvents_.push_back(
        RoomEvents::subscribe<RoomCode::BallDrag, &CueBallMoveHandler::BallDragForOpponent>(this));
    roomEvents_.push_back(
        RoomEvents::subscribe<RoomCode::BallDragEnd, &CueBallMoveHandler::DragEndForOpponent>(this));
    roomEvents_.push_back(
        RoomEvents::subscribe<RoomCode::BallDragBegin, &CueBallMoveHandler::DragBeginForOpponent>(this));
}

void CueBallMoveHandler::onDisable() {
    roomEvents_.clear();
}

GameObject* CueBallMoveHandler::imageNamed(const char* name) {
    if (auto* g = gameObject().findDescendant(name)) return g;
    return shot::findObject(name);
}

GameObject* CueBallMoveHandler::cueBall() const {
    return shot::findObject("CueBall");
}

engine::Collider* CueBallMoveHandler::touchCollider() const {
    return gameObject().getComponent<engine::Collider>();
}

Vector3 CueBallMoveHandler::clampToArea(Vector3 p) {
    p.x = engine::mathf::clamp(p.x, kMinX, isBreakTurn() ? kBreakMaxX : kMaxX);
    p.z = engine::mathf::clamp(p.z, kMinZ, kMaxZ);
    return p;
}

void CueBallMoveHandler::ShowHandOnCueBall(bool show) {
    setShown(UserHandSprite, show);
}

void CueBallMoveHandler::ShowMoveAria(bool show) {
    setShown(MovementHighlightSprite, show);
}

void CueBallMoveHandler::EnableObjectForTouch(bool on) {
    if (auto* c = touchCollider()) c->setEnabled(on);
}

void CueBallMoveHandler::ResetMovementObjs(bool on) {
    ShowHandOnCueBall(on);
    EnableObjectForTouch(on);
    setShown(BallMoveSprite, on);
}

void CueBallMoveHandler::SetBallForMove(bool isEnable) {
    ShowHandOnCueBall(false);
    if (isBreakTurn()) ShowMoveAria(true);
    setShown(BallMoveSprite, true);
    setShown(StickController::required().gameObject().child(0), isEnable);
    setShown(shot::findObject("DummyCueBall"), isEnable);
    setShown(shot::findObject("CueBallTargetObj1"), isEnable);
    setShown(shot::findObject("AfterCueBallHitTarget1DirObj"), isEnable);
}

void CueBallMoveHandler::SetBallForMovement() {
    IsBallDragging = true;
    setHeld(cueBall(), true);
    CueBall::required().ResetCueBall();
    SetBallForMove(false);
}

void CueBallMoveHandler::onPointerDown() {
    if (dragging) return;
    if (shot::isCash() && !shot::holdsTurn()) return;
    const engine::Camera* cam = engine::Camera::main();
    auto* app = engine::Application::currentOrNull();
    if (!cam || !app) return;
    dragging = true;
    IsBallDragging = true;
    setHeld(cueBall(), true);
    const engine::Vector2 finger = app->input().pointerPosition();
    OffSet = cam->worldToScreenPoint(transform().position()) - Vector3{finger.x, finger.y, 0};
    SetBallForMove(false);
    if (shot::isCash() && shot::holdsTurn()) shot::sendBallDragBegin();
}

void CueBallMoveHandler::update() {
    if (!dragging) return;
    if (shot::isCash() && !shot::holdsTurn()) return;
    dragStep();
}

void CueBallMoveHandler::dragStep() {
    const engine::Camera* cam = engine::Camera::main();
    auto* app = engine::Application::currentOrNull();
    if (!cam || !app) return;
    initPos = transform().position();
    const engine::Vector2 finger = app->input().pointerPosition();
    const Vector3 p = cam->screenToWorldPoint({finger.x + OffSet.x, finger.y + OffSet.y, kDragDepth});
    const Vector3 placed = clampToArea(p);
    transform().setPosition(placed);
    if (auto* cb = cueBall()) placeBall(*cb, placed);
    if (shot::isCash() && shot::holdsTurn() && !(initPos == placed)) shot::sendBallDrag(placed);
    if (shot::isPractice()) shot::endBallInHandHint();
}

void CueBallMoveHandler::onPointerUp() {
    if (shot::isCash() && !shot::holdsTurn()) return;
    if (!dragging) return;
    dragging = false;
    release();
}

void CueBallMoveHandler::release() {
    const bool inCashTurn = shot::isCash() && shot::holdsTurn();
    if (isDropAccepted()) {
        SetCueBallOnTable();
        if (inCashTurn) shot::sendBallOnBase();
    }
    // A refused drop leaves the ball in hand where it was let go; the player presses again.
    if (inCashTurn) shot::sendBallDragEnd();
}

bool CueBallMoveHandler::isDropAccepted() const {
    GameObject* cb = cueBall();
    auto* body = cb ? cb->getComponent<engine::Rigidbody>() : nullptr;
    if (!body) return false;
    const auto hit = body->sweepTest(Vector3::down(), 100.0f);
    if (!hit || !hit->gameObject) return false;
    // Only the cloth takes the ball: a ball, a pocket floor or a jaw beneath refuses the drop. A
    // cushion met on the way down means the ball sits against it, still over the cloth.
    const GameObject& met = *hit->gameObject;
    return met.tagContains("base") || met.tagContains("border");
}

void CueBallMoveHandler::SetCueBallOnTable() {
    IsBallDragging = false;
    setShown(BallMoveSprite, false);
    ShowHandOnCueBall(true);
    ShowMoveAria(false);
    shot::enableTableObjects(true);
    if (GameObject* cb = cueBall()) {
        setHeld(cb, false);
        Vector3 local = cb->transform().localPosition();
        local.y = 0;
        const Vector3 world =
            cb->transform().parent() ? cb->transform().parent()->transformPoint(local) : local;
        placeBall(*cb, world);
    }
    shot::updateStickPos();
}

void CueBallMoveHandler::DragBeginForOpponent() {
    dragging = true;
    IsBallDragging = true;
    setHeld(cueBall(), true);
    SetBallForMove(false);
}

void CueBallMoveHandler::BallDragForOpponent(Vector3 pos) {
    if (!pos.isFinite()) {
        platform::Log::error("CueBallMoveHandler: dropped a ball-in-hand position with non-finite values");
        return;
    }
    // The peer's position is kept to the same area as our own drag.
    const Vector3 placed = clampToArea(pos);
    transform().setPosition(placed);
    if (auto* cb = cueBall()) placeBall(*cb, placed);
}

void CueBallMoveHandler::DragEndForOpponent() {
    dragging = false;
    // Every drag end sets the ball down here: the shooter's "set on the cloth" (23) reaches no
    // receiver, and without this the watcher's stick and aim stayed hidden for the whole turn.
    SetCueBallOnTable();
}

void CueBallMoveHandler::SetBallOnBaseForOpponent() {
    SetCueBallOnTable();
}

} // namespace game
