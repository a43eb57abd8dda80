#pragma once
// What the shot controls read from the rest of the match: mode, turn, panels, pointer. Kept in one
// place so every control asks the same questions the same way.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace game::shot {

/// The match is a practice game.
[[nodiscard]] bool isPractice();
/// The match is played against another player.
[[nodiscard]] bool isCash();
/// Nine-ball is played (otherwise eight-ball).
[[nodiscard]] bool isNineBall();
/// This client is the shooter.
[[nodiscard]] bool holdsTurn();
/// The turn has been granted to this client and its shot not taken yet.
[[nodiscard]] bool myTurnSet();
/// In a cash match only the shooter whose turn is set may use the controls.
[[nodiscard]] bool mayControlInCash();
/// A practice hint that blocks the table (tap or cue-ball-in-hand hand) is showing.
[[nodiscard]] bool practiceBlocksInput();
/// The spin panel or the chat panel is open.
[[nodiscard]] bool sidePanelOpen();
/// The spin panel is open.
[[nodiscard]] bool spinPanelOpen();
/// The spin panel was opened during the frame now running (by a click the controls must not take).
[[nodiscard]] bool spinPanelOpenedThisFrame();
/// Hides the spin panel.
void closeSpinPanel();
// Practice hints end when the player does what they show (nothing outside practice).
/// The ball in hand was moved: its hint stops.
void endBallInHandHint();
/// The stick was dragged: its hint stops.
void endStickDragHint();
/// The stick was pulled: the pull hint and the hint animations stop.
void endStickPullHints();
/// The cue was adjusted: its hint stops.
void endCueAdjustHint();
/// Closes the settings menu when it is open and the pointer is not over it.
void closeSettingsUnlessPointerOnIt();
/// Index of the player to move (0 local, 1 opponent); 0 without a seat controller.
[[nodiscard]] int currentTurn();
/// Turn starts so far in this match; 1 during the break.
[[nodiscard]] int turnCount();
/// Whether the player at `index` may already play the 8.
[[nodiscard]] bool canStrikeEight(int index);

// What the controls tell the match controller (each needs one in the scene, except where said).
[[nodiscard]] bool allBallsStable();
void checkStickPosOnDragStart();
/// The released stick may strike.
void letShotRun();
void enableTableObjects(bool enable);
void updateStickPos();
/// Without the match controller: nothing happens.
void setBallsTrigger(bool isTrigger);
/// Without the match controller: nothing happens.
void stickSliderUp(float stickValue);
/// The pointer is on the spin panel's close button (false without the match controller).
[[nodiscard]] bool pointerOnCueClose();
/// The spin marker chose `dir` (table x, 0, table z); without the match controller nothing is kept.
void cueAdjusted(engine::Vector3 dir);

// Room events of the shot controls (sent by the room manager; nothing happens without one).
void sendStickRotation(engine::Quaternion rotation);
void sendCheckStickPos();
void sendStickPositionOnMouseUp();
void sendMouseDownOnStick();
void sendPullStick(engine::Vector3 handleLocalPos, float handleY);
void sendBallDragBegin();
void sendBallDrag(engine::Vector3 position);
void sendBallDragEnd();
void sendBallOnBase();

/// The pointer on the table plane: the main camera's screen point at `depth`.
[[nodiscard]] engine::Vector3 pointerWorld(float depth = 0);
/// Scene object by name in the running application (nullptr when absent).
[[nodiscard]] engine::GameObject* findObject(const char* name);

} // namespace game::shot
