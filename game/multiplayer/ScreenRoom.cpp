// The room's side of what the match screens ask of it and tell it.
#include "game/match_ui/ScreenRoom.h"

#include "game/core/GameMode.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/RoomAccount.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"

namespace game::screen_room {

// Without a table controller the list is empty; otherwise seats come out in the order the
// controller holds them, not sorted by `Index`.
std::vector<Seat> seats() {
    std::vector<Seat> out;
    if (!TabrixController::Inst) return out;
    for (const PoolUsersData& s : TabrixController::Inst->_PoolUsersData)
        out.push_back({s.UserId, s.UserName, s.UserProfilePic, s.UserChips, s.Index});
    return out;
}

// No controller counts as practice, the same default that `TabrixController::currentMode()` uses.
bool isPractice() {
    const auto* tc = TabrixController::Inst;
    return !tc || tc->_gameMode == GameMode::Practice;
}

void backToCash() {
    if (auto* tc = TabrixController::Inst) tc->_gameMode = GameMode::Cash;
}

// Also false without a room manager, so the answer alone does not tell that case from an opponent
// whose match scene is not running.
bool opponentInRoom() {
    return TabrixRoomManager::Inst && TabrixRoomManager::Inst->OpponentInPlaying;
}

void clearRoomData() {
    if (auto* room = TabrixRoomManager::Inst) room->ClearCurrentRoomData();
}

// Both steps depend on the reconnection handler: without one the loading cover is not hidden
// either.
void endRejoin() {
    auto* rc = ReConnectionHandler::Inst;
    if (!rc) return;
    room_account::hideLoading();
    rc->CloseReconnectingScreen();
}

} // namespace game::screen_room
