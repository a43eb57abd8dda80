#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

/// The practice-mode tutorial hands.
/// Declared with the members the shot controls use; its own issue fills it in.
class PracticeGameHandler : public engine::Behaviour {
public:
    static inline PracticeGameHandler* Inst = nullptr;

    /// The cue adjuster tap hand is showing.
    bool IsTapIndicatorRunning = false;
    /// The cue-ball-in-hand hand is showing.
    bool IsCueBallMoveIndicatorRunning = false;

    void awake() override;
    void onDestroy() override;

    /// First touch on the table: the drag hint makes way for the pull hint.
    virtual void StopDragIndicator();
    /// Touch on the stick: the pull hint goes.
    virtual void StopPullIndicator();
    /// Hides the drag and pull hands and cancels their pending starts and stops.
    virtual void StopAllAnimation();
    /// The spin marker moved far enough: its hint goes.
    virtual void StopCueAdjust();
    /// The cue ball in hand is being dragged: its hint goes.
    virtual void StopCueBallMoveAnimation();
};

} // namespace game
