#pragma once
// What the room tells the match and asks of it: the turn hand-over, the adopted table. The room
// declares it here and the match rules define it (game/rules/RoomMatch.cpp), so these room files
// need no header of the rules, the shot controls or the match screen. Without a match in the scene
// each call does nothing and each question answers false.
#include "platform/json/Json.h"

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

} // namespace game::room_match
