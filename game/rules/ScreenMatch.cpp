// The match's side of what the match screens ask of it and tell it.
#include "game/match_ui/ScreenMatch.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/User.h"
#include "game/rules/UserController.h"

namespace game::screen_match {

void decideWinner() {
    if (auto* gpc = GamePlayController::Inst) gpc->IsWinnerDecided = true;
}

// False without a match controller, as is resultPending in the room's functions, so the two are
// opposites only while a controller exists.
bool winnerDecided() {
    return GamePlayController::Inst && GamePlayController::Inst->IsWinnerDecided;
}

void pointerOnCueClose(bool on) {
    if (auto* gpc = GamePlayController::Inst) gpc->IsPointerOnCueClose = on;
}

void seatPlayer(engine::GameObject& seat, int index) {
    if (auto* u = seat.getComponent<User>()) u->UserSeatIndex = index;
}

// Seat 0 is this device's player; any other turn value counts as the opponent's.
bool opponentsTurn() {
    return UserController::Inst && UserController::Inst->current_Turn != 0;
}

std::string playerName(int index) {
    const auto* users = UserController::Inst;
    // The negative check must come before the cast to an unsigned index. A missing user or name
    // text also gives an empty name.
    if (!users || index < 0 || index >= static_cast<int>(users->UserList.size())) return {};
    const User* u = users->UserList[static_cast<std::size_t>(index)];
    return u && u->UserName_Text ? u->UserName_Text->text() : std::string{};
}

void playResultSound() {
    auto* gpc = GamePlayController::Inst;
    // Needs at least three audio sources, as the result sound is the third; otherwise it stays
    // silent.
    if (gpc && gpc->audioSources.size() > 2 && gpc->audioSources[2]) gpc->audioSources[2]->play();
}

} // namespace game::screen_match
