#pragma once
// What the tool reads from the running match, in one place. The rule classes grow issue by issue:
// members that may not exist yet are read through `requires` and fall back to their starting
// values, so the tool builds against every stage and picks the members up when they land.
#include "engine/audio/AudioDevice.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/rules/UserController.h"

#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>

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

namespace detail {
template <class G> void resetShotLists(G* gpc) {
    if (!gpc) return;
    if constexpr (requires { gpc->ResetVariables(); }) {
        gpc->ResetVariables();
    } else {
        gpc->LastCollectedBall_List.clear();
        gpc->BallDecideList.clear();
        gpc->CueBall_List.clear();
        gpc->isAnyBallHitBorder = false;
        gpc->IsHitedWrongBall = false;
    }
}
} // namespace detail

/// Empties the per-shot lists, as the rules do at every turn change.
inline void resetShotLists() {
    detail::resetShotLists(game::GamePlayController::Inst);
}

/// Nine-ball: the ball the cue ball must meet first; 0 when unknown.
inline int lowestBall() {
    auto* nine = game::NineBallPoolGameController::Inst;
    return nine ? nine->CurrentLowestBall : 0;
}

namespace detail {
/// The result the match controller declares, when it publishes one.
template <class G> constexpr bool declaresResult = requires(G* g) {
    g->Result;
};

template <class G> std::optional<std::string> declaredResult(G* gpc) {
    if constexpr (declaresResult<G>) {
        using R = std::remove_cvref_t<decltype(gpc->Result)>;
        if (gpc && gpc->Result == R::Won) return "won";
        if (gpc && gpc->Result == R::Lost) return "lost";
    }
    return std::nullopt;
}
} // namespace detail

/// Outcome of a practice match. The match controller's declared result when it has one; otherwise
/// the presentation's own mark: in practice neither presentation leaves anything on screen (the
/// win banner hides in the frame it is shown), but each plays its sound of the match's sound set.
struct ResultWatch {
    std::size_t seenPlays = 0;
    std::optional<std::string> result;

    /// Looks at the match after a frame.
    void poll() {
        if (result) return;
        if constexpr (detail::declaresResult<game::GamePlayController>) {
            result = detail::declaredResult(game::GamePlayController::Inst);
        } else {
            const auto& plays = engine::AudioDevice::instance().plays();
            for (; seenPlays < plays.size() && !result; ++seenPlays) {
                if (plays[seenPlays].clip == "WinSound") result = "won";
                if (plays[seenPlays].clip == "LossSound") result = "lost";
            }
        }
    }
};

} // namespace sim::probe
