#pragma once
#include "engine/scene/Singleton.h"

#include <string>

namespace engine {
class GameObject;
}

namespace game {

/// The practice tutorial: animated hands with footer texts that teach aiming, pulling, the cue
/// adjuster and the cue ball in hand, each offered once per match.
class PracticeGameHandler : public engine::Singleton<PracticeGameHandler> {
  public:
    bool IsDragIndicatorRunning = false;
    bool IsPullIndicatorRunning = false;
    /// The cue adjuster tap hand is showing.
    bool IsTapIndicatorRunning = false;
    /// The tap hand was already offered (once per match).
    bool IsCueAdjusterTapIndicationDone = false;
    /// The cue adjuster was already opened once in this match.
    bool IsCueAdjusterDone = false;
    /// The cue-ball-in-hand hand was already offered (once per match).
    bool IsCueBallMoveAnimationStart = false;
    /// The cue-ball-in-hand hand is showing.
    bool IsCueBallMoveIndicatorRunning = false;
    /// The cue adjuster point hand is showing.
    bool IsCueAdjusterRunning = false;

    static constexpr const char* kDragText = "Drag On Table to Rotate Stick and Aim Your Target.";
    static constexpr const char* kPullText = "Pull Stick To Force The Cue Ball.";
    static constexpr const char* kTapText = "Tap On Cue Adjuster To Adjust The Cue Ball Movement.";
    static constexpr const char* kAdjustText = "Move the Point To Adjust The Cue Movement";
    static constexpr const char* kInHandText =
        "Move The Cue Ball And Place Where Your Target Will Easy To Pot.";

    void start() override;

    void StartStickDragIndicator();
    void StopStickDragIndicator();
    void StartStickPullIndicator();
    void StopStickPullIndicator();
    void StartCueAdjusterTapIndicator();
    void StopCueAdjusterTapIndicator();
    void StartCueAdjusterIndicator();
    void StopCueAdjusterIndicator();
    void StartCueBallInHandIndicator();
    void StopCueBallInHandIndicator();

    /// First touch on the table: the drag hint makes way for the pull hint.
    void StopDragIndicator();
    /// Touch on the stick: the pull hint goes.
    void StopPullIndicator();
    /// Hides the drag and pull hands and cancels their pending starts and stops.
    void StopAllAnimation();
    /// The first shot came to rest: the tap hint.
    void ShowTapIndicator();
    /// The cue adjuster was tapped: the tap hint goes.
    void StopTapIndicator();
    /// The cue adjuster opened the first time: its point hint follows.
    void CueAdjustIndicate();
    /// The spin marker moved far enough: its hint goes.
    void StopCueAdjust();
    /// The player has the cue ball in hand: its hint follows.
    void StartCueBallMoveAnimation();
    /// The cue ball in hand is being dragged: its hint goes.
    void StopCueBallMoveAnimation();
    void GameDiscription8ball();
    void GameDiscription9ball();

  private:
    void showHand(const char* objectName, const char* animatorBool, bool shown);
    void say(const std::string& text);
};

} // namespace game
