#include "game/multiplayer/ReConnectionHandler.h"

namespace game {

void ReConnectionHandler::awake() { Inst = this; }

void ReConnectionHandler::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void ReConnectionHandler::PassTurnSetDataOnTableAndResumePlaying(const Json& /*data*/) {}
void ReConnectionHandler::SetBallPositionOnTurnStartAndResumePlaying(const Json& /*data*/) {}

} // namespace game
