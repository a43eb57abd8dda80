#include "game/multiplayer/TabrixController.h"

namespace game {

void TabrixController::awake() { Inst = this; }

void TabrixController::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void TabrixController::OnReceiveBootValueForEightBallPool(const Json& /*envelope*/) {}
void TabrixController::SetGameTableInformation(const Json& /*envelope*/) {}
void TabrixController::SetAndSitPlayerOnTable(const Json& /*seat*/) {}
void TabrixController::OnRecievdRJT(const Json& /*data*/) {}

} // namespace game
