#include "game/rules/UserController.h"

namespace game {

void UserController::awake() { Inst = this; }

void UserController::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void UserController::OnUserTurnTaken() {}

} // namespace game
