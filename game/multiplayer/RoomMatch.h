#pragma once
// What the room tells the match and asks of it: the turn hand-over, the adopted table. The room
// declares it here and the match rules define it (game/rules/RoomMatch.cpp), so these room files
// need no header of the rules, the shot controls or the match screen. Without a match in the scene
// each call does nothing and each question answers false.
#include "platform/json/Json.h"

#include <string>

namespace game::room_match {

/// The opponent's replay came to rest: a table at rest here is judged now.
void opponentBallsStopped();
/// Before the turn changes hands: the nine-ball highlight moves on and the shot's no-contact
/// notice shows, once per turn.
void beforeTurnChange();
/// After the turn changed hands (`mine`: to this client): the last shot's state goes and the
/// players' ring moves on.
void afterTurnChange(bool mine);
/// Puts the cue ball in the player's hand unless it already takes touches; false when it did not.
[[nodiscard]] bool offerBallInHand();
/// The match is at its first turn.
[[nodiscard]] bool firstTurn();
/// At least one turn has been played.
[[nodiscard]] bool matchUnderWay();
/// The shot's no-contact notice is showing.
[[nodiscard]] bool noContactNoticeShown();
/// The player breaks.
void breakingNotice();
/// The ball-in-hand notice.
void ballInHandNotice();

/// The player has struck in this turn.
[[nodiscard]] bool shotTaken();
/// The ball-in-hand target follows the cue ball unless the player is dragging it.
void handFollowsCueBall();
/// Nine-ball: the balls still in play, as the shooter's table report lists them.
void updateAvailableBalls(const platform::Json& list);

/// The match controller and the players are in the scene.
[[nodiscard]] bool matchLoaded();
/// Turns played so far (0 without the players).
[[nodiscard]] int turnCount();
/// The player in turn has hit the cue ball.
[[nodiscard]] bool cueHit();
/// No ball moves, none is on its way to a pocket or the rail (false without the match).
[[nodiscard]] bool tableAtRest();
/// This client is replaying the opponent's shot.
[[nodiscard]] bool replayingOpponentShot();
/// The next shot is played with the ball in hand.
[[nodiscard]] bool cueBallInHand();
/// Sends the table to the backend as the turn of `turnId`; `fromWhere` names the occasion.
void shareTable(const std::string& turnId, const std::string& fromWhere);
/// The match's playing state goes (the room is left).
void resetMatch();
/// The match controller is in the scene and no winner is decided yet.
[[nodiscard]] bool resultPending();
/// The opponent dropped out of the room: its notice shows and, for the watcher (`watching`), the
/// stick goes back unless a ball still moves.
void opponentDropped(bool watching);

} // namespace game::room_match
