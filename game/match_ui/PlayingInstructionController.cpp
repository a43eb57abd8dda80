#include "game/match_ui/PlayingInstructionController.h"

namespace game {

void PlayingInstructionController::awake() { Inst = this; }

void PlayingInstructionController::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void PlayingInstructionController::ShowCueBallPotedInstruction() {}
void PlayingInstructionController::ShowWrongBallHitedInstruction(const std::string& /*msg*/) {}

} // namespace game
