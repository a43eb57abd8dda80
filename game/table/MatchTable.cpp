// The table's side of what the match rules ask of the balls.
#include "game/rules/MatchTable.h"

#include "engine/scene/GameObject.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"

namespace game::match_table {

std::optional<engine::Vector3> cueBallPosition() {
    if (const CueBall* cue = CueBall::Inst) return cue->transform().position();
    return std::nullopt;
}

// Has no empty result, unlike cueBallPosition; for callers that cannot go on without a cue ball.
engine::Vector3 requiredCueBallPosition() {
    return CueBall::required().transform().position();
}

bool cueBallInPocketMouth() {
    return CueBall::Inst && CueBall::Inst->IsCueBallTriggerGoal;
}

// Also false when there is no cue ball, so false alone does not mean it was potted.
bool cueBallOnCloth() {
    const CueBall* cue = CueBall::Inst;
    return cue && !cue->IsCueBallPoted && !cue->IsCueBallTriggerGoal;
}

void clearCueContacts() {
    if (CueBall* cue = CueBall::Inst) cue->ClearColliderListOfCue();
}

// Accepts an object ball or the cue ball, each with its own flag; an object with neither component
// gives false.
bool onItsWayDown(const engine::GameObject& ball) {
    if (const Ball* b = ball.getComponent<Ball>(); b && b->IsBallSendForMovement) return true;
    const CueBall* c = ball.getComponent<CueBall>();
    return c && c->IsCueBallTriggerGoal;
}

// Skips null entries, potted balls and balls inactive in the hierarchy; the rest keep their input
// order.
std::vector<BallInPlay> ballsInPlay(const std::vector<Ball*>& balls) {
    std::vector<BallInPlay> out;
    for (const Ball* b : balls)
        if (b && !b->IsBallPoted && b->gameObject().activeInHierarchy())
            out.push_back({b->gameObject().name(), b->transform().position()});
    return out;
}

} // namespace game::match_table
