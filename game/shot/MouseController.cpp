/*
 * Reacts to touches on the table surface: a press, the first drag and a release each run the
 * settings-menu check, and a release also records the stick's pull line again. Room subscriptions
 * live from enable to disable.
 */
#include "game/shot/MouseController.h"

#include "game/shot/ShotContext.h"
#include "game/shot/StickController.h"

namespace game {

void MouseController::onEnable() {
    roomEvents_.push_back(
        RoomEvents::subscribe<RoomCode::MouseUp, &MouseController::MouseUpForOpponent>(this));
}

void MouseController::onDisable() {
    roomEvents_.clear();
}

void MouseController::onPointerDown() {
    dragging_ = false;
    shot::closeSettingsUnlessPointerOnIt();
}

void MouseController::onPointerDrag() {
    // Later drag events of the same gesture stop here.
    if (dragging_) return;
    dragging_ = true;
    shot::closeSettingsUnlessPointerOnIt();
}

void MouseController::onPointerUp() {
    dragging_ = false;
    StickController::required().SetStickPositionValue();
    if (shot::isCash() && shot::holdsTurn()) shot::sendStickPositionOnMouseUp();
    shot::closeSettingsUnlessPointerOnIt();
}

void MouseController::MouseUpForOpponent() {
    StickController::required().SetStickPositionValue();
}

} // namespace game
