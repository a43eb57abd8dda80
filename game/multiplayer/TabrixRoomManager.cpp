#include "game/multiplayer/TabrixRoomManager.h"

namespace game {

void TabrixRoomManager::awake() { Inst = this; }

void TabrixRoomManager::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void TabrixRoomManager::OnOpponentBallStopedEventRecieved(const Json& /*data*/) {}
void TabrixRoomManager::TellOponentSetMyTurn(bool /*isCueBallMovable*/) {}
void TabrixRoomManager::SetMyTurn(bool /*isCueBallMovable*/) {}
void TabrixRoomManager::ConectRoomServerUsingUserData(const std::string& /*name*/) {}

} // namespace game
