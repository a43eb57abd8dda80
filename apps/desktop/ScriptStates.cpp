/*
 * Answers named yes-or-no questions about the running match by reading the game's singletons.
 * holds() picks one predicate per name, and the predicates check the singletons for null, so a
 * script may ask before a match exists. The match-over state also relies on a result subscription,
 * which the first holds() call makes.
 */
#include "apps/desktop/ScriptStates.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameMode.h"
#include "game/match_ui/Winning.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/UserController.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/shot/StickController.h"

#include <array>

namespace desktop {

namespace {

// known() and list() read this table while holds() compares names itself, so a new state needs an
// entry here and a branch there.
constexpr std::array<std::string_view, 4> kNames{"ball-in-hand", "opponent-aim", "opponent-shot",
                                                 "match-over"};

bool matchOn() {
    const auto* gpc = game::GamePlayController::Inst;
    const auto* users = game::UserController::Inst;
    return gpc && users && users->turnCount >= 1 && gpc->Result == game::MatchResult::Unfinished;
}

/// Online, the opponent holds the turn.
bool opponentsTurn() {
    const auto* room = game::TabrixRoomManager::Inst;
    return game::TabrixController::currentMode() == game::GameMode::Cash && room && !room->isServer;
}

/// This side may place the cue ball by hand, and not for the break.
bool ballInHand() {
    // matchOn() has to come first: it proves UserController::Inst non-null before turnCount is
    // read.
    if (!matchOn() || opponentsTurn() || game::UserController::Inst->turnCount < 2) return false;
    const auto* hand = game::CueBallMoveHandler::Inst;
    if (!hand) return false;
    // A drag in progress is enough whatever the collider says; otherwise an enabled collider on
    // the handler's object is the sign.
    if (hand->IsBallDragging) return true;
    const auto* touch = hand->gameObject().getComponent<engine::Collider>();
    return touch && touch->enabled();
}

bool opponentAims() {
    if (!matchOn() || !opponentsTurn()) return false;
    const auto* gpc = game::GamePlayController::Inst;
    if (gpc->opponentShotStart || !gpc->IsAllBallStable()) return false;
    auto* stick = game::StickController::Inst;
    // The stick's first child stands for its visible model; with no child the state does not hold.
    const engine::GameObject* model =
        stick && stick->gameObject().childCount() > 0 ? stick->gameObject().child(0) : nullptr;
    return model && model->activeInHierarchy();
}

bool opponentShoots() {
    if (!matchOn() || !opponentsTurn()) return false;
    const auto* gpc = game::GamePlayController::Inst;
    // The flag alone is not enough: once the balls rest, the state ends even if the flag is still
    // set.
    return gpc->opponentShotStart && !gpc->IsAllBallStable();
}

/// The table of the last result notice: the loser may hear of the result before judging the
/// last shot itself, and its result screen opens 0.2 s after the notice.
const game::GamePlayController* noticedTable = nullptr;

void listenForResults() {
    // The static's initialiser runs once, so repeated holds() calls add a single subscriber.
    static const bool listening = [] {
        game::Winning::OnResultNotice.subscribe(
            [](const game::Winning::Notice&) { noticedTable = game::GamePlayController::Inst; });
        return true;
    }();
    (void)listening;
}

bool matchOver() {
    const auto* gpc = game::GamePlayController::Inst;
    if (!gpc) noticedTable = nullptr; // between matches: a later table may take the same address
    // Either sign will do: a result set on the table, or a notice that came while this same table
    // was current.
    return gpc && (gpc->Result != game::MatchResult::Unfinished || noticedTable == gpc);
}

} // namespace

bool ScriptStates::known(std::string_view name) {
    for (std::string_view n : kNames)
        if (n == name) return true;
    return false;
}

std::string ScriptStates::list() {
    std::string out;
    for (std::string_view n : kNames)
        out += (out.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    return out;
}

bool ScriptStates::holds(std::string_view name) {
    listenForResults();
    if (name == "ball-in-hand") return ballInHand();
    if (name == "opponent-aim") return opponentAims();
    if (name == "opponent-shot") return opponentShoots();
    if (name == "match-over") return matchOver();
    return false;
}

} // namespace desktop
