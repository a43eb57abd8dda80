#pragma once
// What the tool reads from the running match, in one place.
#include "game/rules/GamePlayController.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/rules/UserController.h"

#include <cstddef>
#include <optional>
#include <string>

namespace sim::probe {

/// Turn starts so far (1 during the break); 0 before the first turn.
inline int turnCount() {
    auto* uc = game::UserController::Inst;
    return uc ? uc->turnCount : 0;
}

/// The current turn's shot was taken and not judged yet.
inline bool shotPending() {
    auto* uc = game::UserController::Inst;
    return uc && uc->IsHitCue;
}

/// The owner (player index) of a group, or none while the groups are open.
inline std::optional<int> groupOwner(bool solids) {
    auto* gpc = game::GamePlayController::Inst;
    if (!gpc || !gpc->IsBallDecided) return std::nullopt;
    const int owner = solids ? gpc->solid : gpc->stripes;
    if (owner != 0 && owner != 1) return std::nullopt;
    return owner;
}

/// The rules still have work queued for this rest period: a re-spot, a new cue ball, a game
/// ball not judged yet.
inline bool rulesBusy() {
    auto* gpc = game::GamePlayController::Inst;
    if (!gpc) return false;
    return gpc->CanRePos8BallOnTable || gpc->CanRePos9BallOnTable || gpc->IsFinalBallPoted ||
           gpc->IsCueBallOnGrill;
}

/// Empties the per-shot lists, as the rules do at every turn change.
inline void resetShotLists() {
    if (auto* gpc = game::GamePlayController::Inst) gpc->ResetVariables();
}

/// Nine-ball: the ball the cue ball must meet first; 0 when unknown.
inline int lowestBall() {
    auto* nine = game::NineBallPoolGameController::Inst;
    return nine ? nine->CurrentLowestBall : 0;
}

/// Outcome of a practice match, as the match controller declares it.
struct ResultWatch {
    std::optional<std::string> result;

    /// Looks at the match after a frame.
    void poll() {
        if (result) return;
        auto* gpc = game::GamePlayController::Inst;
        if (!gpc) return;
        if (gpc->Result == game::MatchResult::Won) result = "won";
        if (gpc->Result == game::MatchResult::Lost) result = "lost";
    }
};

} // namespace sim::probe
