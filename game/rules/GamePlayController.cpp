#include "game/rules/GamePlayController.h"

namespace game {

void GamePlayController::awake() { Inst = this; }

void GamePlayController::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

} // namespace game
