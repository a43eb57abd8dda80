#include "game/multiplayer/RoomPlayingManager.h"

namespace game {

void RoomPlayingManager::awake() { Inst = this; }

void RoomPlayingManager::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void RoomPlayingManager::CheckAndMatchBallPositions(const Json& /*data*/) {}
void RoomPlayingManager::ShotMyTurn() {}

} // namespace game
