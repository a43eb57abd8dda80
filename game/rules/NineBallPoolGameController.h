#pragma once
#include "engine/scene/Behaviour.h"

#include <string>

namespace game {

/// The nine-ball rules.
/// Declared with the members the table and the shot controls use; its own issue fills it in.
class NineBallPoolGameController : public engine::Behaviour {
public:
    static inline NineBallPoolGameController* Inst = nullptr;

    /// The lowest-numbered ball still on the table, which the cue ball must contact first.
    int CurrentLowestBall = 1;

    void awake() override;
    void onDestroy() override;

    /// The first-contact rule of nine-ball, run once per shot by the cue ball.
    virtual void CheckIfUserHitLowestBallOrNot();
    /// A ball finished its pocket path: show it among the potted balls.
    virtual void UpdateBallListToShow(const std::string& ballName);
    /// A ball other than the 9 was potted: it is no longer on the table.
    virtual void RemovePotedBallFormList(const std::string& ballName);
};

} // namespace game
