#pragma once
// The little the match rules ask of the shot controls. The rules declare it here and the controls
// define it (game/shot/ShotControls.cpp), so these rules files need no control's header. Without
// the controls in the scene each request does nothing.

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace game::shot_controls {

/// Cancels a pull in progress and puts the stick back at rest beside the cue ball.
void resetStick();
/// Recomputes and draws the shot prediction.
void drawAimLine();
/// The stick's object (its first child is the visible cue); nullptr without the stick.
[[nodiscard]] engine::GameObject* stick();
/// The stick is being pulled back (false without the stick).
[[nodiscard]] bool stickPulling();
/// The stick takes its new place into its aim state.
void setStickPositionValue();

/// The cue ball handler is in the scene; without it the calls below do nothing.
[[nodiscard]] bool hasBallHand();
/// Ends placing the cue ball by hand and hides its helpers.
void resetBallMovement();
/// The hand stands at `position`.
void moveHandTo(engine::Vector3 position);
/// The hand stands at `position` unless the player is dragging it.
void handFollows(engine::Vector3 position);
/// Shows or hides the hand over the cue ball.
void showHand(bool show);
/// The cue ball takes touches to be placed.
[[nodiscard]] bool handTakesTouch();
/// The cue ball at `position` is offered for placing: the hand moves there, shows and takes touches.
void offerBallInHand(engine::Vector3 position);
/// The hand shows over the cue ball and the cue ball takes touches to be placed.
void showBallInHand();
/// The stick no longer waits to be reset for a turn that timed out.
void clearTimeOutReset();
/// The cue ball is put down by hand (its spot on the table is taken).
void setBallForMovement();
/// Hides the hand over the cue ball and stops it taking touches (the opponent's shot plays back).
void hideBallInHand();
/// The cue ball is being placed by hand (false without the cue ball handler).
[[nodiscard]] bool placingBall();
/// The cue ball takes touches to be placed (or is being placed). The cue ball handler must be in
/// the scene.
[[nodiscard]] bool ballInHand();

} // namespace game::shot_controls
