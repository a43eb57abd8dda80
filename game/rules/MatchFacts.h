#pragma once
// What the match rules ask about the match in progress: its kind, whose turn it is, whether it was
// rejoined. Answered in one place (game/rules/MatchFacts.cpp) so the rules files need neither the
// table controller's nor the room manager's header for a question.

#include <optional>
#include <string>

namespace game {
enum class GameMode;
}

namespace game::match_facts {

/// The table controller exists (it always does in the game). Table tools and tests of the table
/// itself run without one: nobody takes turns there.
[[nodiscard]] bool matchSetUp();
/// The kind of play (practice without the table controller).
[[nodiscard]] GameMode mode();
/// The tier chosen for the table; nothing without the table controller.
[[nodiscard]] std::optional<std::string> tableTier();
[[nodiscard]] bool isPractice();
[[nodiscard]] bool isCash();
[[nodiscard]] bool isNineBall();
/// This client holds the turn in the room (the room manager says it is the shooter).
[[nodiscard]] bool holdsTurn();
/// The turn has been set for this client in the current exchange.
[[nodiscard]] bool myTurnSet();
/// The match scene was opened to rejoin a running match.
[[nodiscard]] bool rejoining();
/// The index of the player whose turn it is (0 without the players).
[[nodiscard]] int currentTurn();
/// Turns played so far (0 without the players).
[[nodiscard]] int turnCount();
/// The player `index` may now aim at the 8.
[[nodiscard]] bool canStrikeEight(int index);

} // namespace game::match_facts
