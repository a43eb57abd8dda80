#pragma once
// What the balls tell the match rules, and the little they ask of them. The table is the lower
// layer: it declares the seam here and the rules define it (game/rules/TableRules.cpp) on the
// match controller, so no table file needs a rules header. Without a match controller reports go
// nowhere and every question answers as for a table with no match.
#include "engine/math/Vector3.h"

#include <optional>
#include <string>

namespace game {
class Ball;
class CueBall;
enum class GameMode;
} // namespace game

namespace game::table_rules {

// --- Reports.
/// A ball touched a cushion, a pocket jaw or a pocket floor: the shot reached a rail.
void borderHit();
/// The cue ball met something solid: every ball still on the table is solid again.
void ballsSolidAgain();
/// An object ball started its pocket path.
void ballEnteredPocket();
/// The cue ball entered a pocket mouth: one more ball collected, and no replacement placed yet.
void cueBallEnteredPocket();
/// An object ball finished its pocket path: the pot counts for the rail, the shot's and the
/// match's pot lists, and the groups (or, in nine-ball, the balls in play).
void ballPotted(Ball& ball);
/// The cue ball reached a pocket floor: the balls are solid, the shot reached a rail, the scratch
/// is recorded and announced.
void cueBallPotted(CueBall& cue);
/// The potted cue ball leaves for the return rail: the next player gets the ball in hand.
void cueBallToRail();
/// The cue ball is off the rail (stopped at its end, or back on the table).
void cueBallOffRail();
/// Runs the first-ball rule of the shot (wrong group, or not the lowest ball).
void runFirstBallRule();

// --- Questions.
/// The first-ball rule can be applied to this shot: nine-ball, or eight-ball with the groups
/// assigned.
[[nodiscard]] bool firstBallRuleDue();
/// The potted cue ball is travelling on the return rail.
[[nodiscard]] bool cueBallOnRail();
/// No replacement cue ball has been placed since the cue ball went down.
[[nodiscard]] bool cueBallAwaitsReplacement();
/// Name of the object the strike's sweep met first; empty without a match.
[[nodiscard]] std::string predictedTarget();
/// The object-ball direction the aim predicted, frozen at the strike.
[[nodiscard]] std::optional<engine::Vector3> aimedObjectDirection();
/// The spin chosen with the spin marker, if any; taking it uses it up.
[[nodiscard]] std::optional<engine::Vector3> takeSpin();
/// Some object ball has left its rack position.
[[nodiscard]] bool rackBroken();
/// The kind of play of the match (practice without one).
[[nodiscard]] GameMode matchMode();
/// The tier chosen for the match's table; nothing without a match.
[[nodiscard]] std::optional<std::string> tableTier();
/// The player's sound switch is on: the balls may play their sounds (with or without a match).
[[nodiscard]] bool soundOn();

} // namespace game::table_rules
