/*
 * Runs the practice hints as pairs of start and stop calls: a start enlarges a hand, sets its
 * animator bool, raises a running flag and puts a text in the footer, and the stop undoes all but
 * the text. The flags are the shared state, and the outer calls check them so that a hint that is
 * not showing is not stopped again. Named delayed calls link the steps, so the drag hint gives way
 * to the pull hint and the adjuster hint to the goal of the game.
 */
#include "game/rules/PracticeGameHandler.h"
#include "game/rules/MatchFacts.h"
#include "game/rules/MatchNotices.h"

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"

namespace game {

namespace {

// These strings identify pending delayed calls, so scheduling and cancelling must use the same
// one.
constexpr const char* kStopDrag = "StopStickDragIndicator";
constexpr const char* kStartPull = "StartStickPullIndicator";
constexpr const char* kStopPull = "StopStickPullIndicator";
constexpr const char* kStartAdjust = "StartCueAdjusterIndicator";
constexpr const char* kDescription = "GameDiscription";
constexpr const char* kStartInHand = "StartCueBallInHandIndicator";

} // namespace

void PracticeGameHandler::start() {
    if (match_facts::isPractice()) StartStickDragIndicator();
}

// Hides a hand by scaling it to zero, without changing its active state. With no application or no
// such object it returns quietly, yet the callers still set their flag and show their text.
void PracticeGameHandler::showHand(const char* objectName, const char* animatorBool, bool shown) {
    auto* app = engine::Application::currentOrNull();
    engine::GameObject* hand = app ? app->find(objectName) : nullptr;
    if (!hand) return;
    hand->transform().setLocalScale(shown ? engine::Vector3::one() : engine::Vector3::zero());
    if (auto* a = hand->getComponent<engine::Animator>()) a->setBool(animatorBool, shown);
}

void PracticeGameHandler::say(const std::string& text) {
    match_notices::practiceFooter(text);
}

void PracticeGameHandler::StartStickDragIndicator() {
    showHand("StickRotateIndicatorHand", "drag", true);
    IsDragIndicatorRunning = true;
    say(kDragText);
}

void PracticeGameHandler::StopStickDragIndicator() {
    showHand("StickRotateIndicatorHand", "drag", false);
    IsDragIndicatorRunning = false;
}

void PracticeGameHandler::StartStickPullIndicator() {
    showHand("StickPullIndicatorHand", "pull", true);
    IsPullIndicatorRunning = true;
    say(kPullText);
}

void PracticeGameHandler::StopStickPullIndicator() {
    showHand("StickPullIndicatorHand", "pull", false);
    IsPullIndicatorRunning = false;
}

void PracticeGameHandler::StartCueAdjusterTapIndicator() {
    showHand("CueAdjusterTapIndicator", "tap", true);
    IsTapIndicatorRunning = true;
    say(kTapText);
}

void PracticeGameHandler::StopCueAdjusterTapIndicator() {
    showHand("CueAdjusterTapIndicator", "tap", false);
    IsTapIndicatorRunning = false;
}

// The goal of the game replaces the adjuster text after 4 seconds. Which goal is settled now, when
// the call is scheduled, and hiding the hand earlier leaves that call pending.
void PracticeGameHandler::StartCueAdjusterIndicator() {
    showHand("CueAdujsterHandIndicator", "adjust", true);
    IsCueAdjusterRunning = true;
    say(kAdjustText);
    if (match_facts::isNineBall())
        invoke(kDescription, 4.0f, [this] { GameDiscription9ball(); });
    else
        invoke(kDescription, 4.0f, [this] { GameDiscription8ball(); });
}

void PracticeGameHandler::StopCueAdjusterIndicator() {
    showHand("CueAdujsterHandIndicator", "adjust", false);
    IsCueAdjusterRunning = false;
}

void PracticeGameHandler::StartCueBallInHandIndicator() {
    showHand("CueBalInHandIndicator", "move", true);
    IsCueBallMoveIndicatorRunning = true;
    say(kInHandText);
}

void PracticeGameHandler::StopCueBallInHandIndicator() {
    showHand("CueBalInHandIndicator", "move", false);
    IsCueBallMoveIndicatorRunning = false;
}

void PracticeGameHandler::StopDragIndicator() {
    if (!IsDragIndicatorRunning) return;
    // Another touch while the drag hand still shows restarts both delays instead of queuing a
    // second pair. Touches at 0 s and 1 s hide the drag hand at 2.5 s and show the pull hand at 3
    // s. Once the drag hand is gone, the flag check above keeps later touches from postponing the
    // pull hint.
    cancelInvoke(kStopDrag);
    cancelInvoke(kStartPull);
    invoke(kStopDrag, 1.5f, [this] { StopStickDragIndicator(); });
    invoke(kStartPull, 2.0f, [this] { StartStickPullIndicator(); });
}

void PracticeGameHandler::StopPullIndicator() {
    if (IsPullIndicatorRunning) invoke(kStopPull, 0.1f, [this] { StopStickPullIndicator(); });
}

void PracticeGameHandler::StopAllAnimation() {
    if (IsDragIndicatorRunning) StopStickDragIndicator();
    if (IsPullIndicatorRunning) StopStickPullIndicator();
    // The flags alone are not enough: between 1.5 s and 2 s after the touch neither hand is
    // running, but the pull hint is still pending and would appear if it were not cancelled.
    for (const char* name : {kStopDrag, kStartPull, kStopPull})
        cancelInvoke(name);
}

void PracticeGameHandler::ShowTapIndicator() {
    StartCueAdjusterTapIndicator();
}

void PracticeGameHandler::StopTapIndicator() {
    if (IsTapIndicatorRunning) StopCueAdjusterTapIndicator();
}

void PracticeGameHandler::CueAdjustIndicate() {
    invoke(kStartAdjust, 0.2f, [this] { StartCueAdjusterIndicator(); });
}

void PracticeGameHandler::StopCueAdjust() {
    if (IsCueAdjusterRunning) StopCueAdjusterIndicator();
}

void PracticeGameHandler::StartCueBallMoveAnimation() {
    invoke(kStartInHand, 0.1f, [this] { StartCueBallInHandIndicator(); });
}

void PracticeGameHandler::StopCueBallMoveAnimation() {
    if (IsCueBallMoveIndicatorRunning) StopCueBallInHandIndicator();
}

void PracticeGameHandler::GameDiscription8ball() {
    say("You have to Pot All Stripes Ball.");
}
void PracticeGameHandler::GameDiscription9ball() {
    say("You have to Pot Lowest Ball First.");
}

} // namespace game
