/*
 * Answers each question by reading the live singletons at the moment of the call and stores
 * nothing itself, so two calls can differ within one turn. Questions that read a controller's own
 * fields check that it exists first and fall back to false, 0 or an empty optional.
 */
#include "game/rules/MatchFacts.h"

#include "game/core/GameMode.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/User.h"
#include "game/rules/UserController.h"

#include <cstddef>

namespace game::match_facts {

bool matchSetUp() {
    return TabrixController::Inst != nullptr;
}

GameMode mode() {
    return TabrixController::currentMode();
}
std::optional<std::string> tableTier() {
    if (!TabrixController::Inst) return std::nullopt;
    return TabrixController::Inst->PoolTableType;
}

bool isPractice() {
    return TabrixController::currentMode() == GameMode::Practice;
}
bool isCash() {
    return TabrixController::currentMode() == GameMode::Cash;
}
bool isNineBall() {
    return TabrixController::playsNineBall();
}

// Rests on the room manager's isServer flag alone; currentTurn() is read from a different object.
bool holdsTurn() {
    return TabrixRoomManager::Inst && TabrixRoomManager::Inst->isServer;
}
bool myTurnSet() {
    return TabrixController::Inst && TabrixController::Inst->IsMyTurnSet;
}
bool rejoining() {
    return TabrixController::Inst && TabrixController::Inst->IsFromRJT;
}

// The fallback 0 is also a valid player index, so the result cannot show that the players are
// missing.
int currentTurn() {
    return UserController::Inst ? UserController::Inst->current_Turn : 0;
}
int turnCount() {
    return UserController::Inst ? UserController::Inst->turnCount : 0;
}

bool canStrikeEight(int index) {
    const auto* uc = UserController::Inst;
    // The sign is tested before the cast. With two players, -1 and 2 both give false.
    if (!uc || index < 0 || static_cast<std::size_t>(index) >= uc->UserList.size()) return false;
    const User* u = uc->UserList[static_cast<std::size_t>(index)];
    return u && u->can8BallStrike;
}

} // namespace game::match_facts
