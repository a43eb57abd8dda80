#pragma once
// The little the match rules ask of the shot controls. The rules declare it here and the controls
// define it (game/shot/ShotControls.cpp), so these rules files need no control's header. Without
// the controls in the scene each request does nothing.

namespace game::shot_controls {

/// Cancels a pull in progress and puts the stick back at rest beside the cue ball.
void resetStick();
/// Recomputes and draws the shot prediction.
void drawAimLine();

} // namespace game::shot_controls
