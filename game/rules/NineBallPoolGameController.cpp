#include "game/rules/NineBallPoolGameController.h"

namespace game {

void NineBallPoolGameController::awake() { Inst = this; }

void NineBallPoolGameController::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void NineBallPoolGameController::CheckIfUserHitLowestBallOrNot() {}
void NineBallPoolGameController::UpdateBallListToShow(const std::string& /*ballName*/) {}
void NineBallPoolGameController::RemovePotedBallFormList(const std::string& /*ballName*/) {}

} // namespace game
