#pragma once
// What the match screens ask of the match and tell it: the result decided, the players' seats and
// names, the result sound, the spin panel's close button. The match screens declare it here and the
// rules define it (game/rules/ScreenMatch.cpp), so no match screen needs a rules header. Without the
// match controller or the players (tools, tests of a screen alone) each call does nothing and each
// question answers as for a match that has not begun.
#include <string>

namespace engine {
class GameObject;
}

namespace game::screen_match {

/// The winner of the match is decided (from here on no other result is reported).
void decideWinner();
/// The winner of the match is decided.
[[nodiscard]] bool winnerDecided();
/// The pointer is over the spin panel's close button (`on`) or has left it.
void pointerOnCueClose(bool on);
/// The player shown at `seat` sits at `index` in the room's order.
void seatPlayer(engine::GameObject& seat, int index);
/// The opponent holds the turn.
[[nodiscard]] bool opponentsTurn();
/// The name shown for player `index` (empty for no such player).
[[nodiscard]] std::string playerName(int index);
/// The result's sound.
void playResultSound();

} // namespace game::screen_match
