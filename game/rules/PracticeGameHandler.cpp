#include "game/rules/PracticeGameHandler.h"

namespace game {

void PracticeGameHandler::awake() { Inst = this; }

void PracticeGameHandler::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void PracticeGameHandler::StopDragIndicator() {}
void PracticeGameHandler::StopPullIndicator() {}
void PracticeGameHandler::StopAllAnimation() {}
void PracticeGameHandler::StopCueAdjust() {}
void PracticeGameHandler::StopCueBallMoveAnimation() { IsCueBallMoveIndicatorRunning = false; }

} // namespace game
