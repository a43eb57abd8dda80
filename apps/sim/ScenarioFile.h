#pragma once
// The scenario file of `tabrix-sim scenario`: a practice match's set-up and its shots, parsed and
// checked completely before anything is simulated.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

/// The two games a practice match can play.
enum class GameKind { EightBall, NineBall };

/// "8ball" / "9ball".
[[nodiscard]] const char* gameName(GameKind g);
/// Parses "8ball" / "9ball".
[[nodiscard]] std::optional<GameKind> parseGameName(const std::string& s);

/// A point on the table bed: world x and z.
struct TablePoint {
    double x = 0, z = 0;
};

/// Where a ball centre may lie (the cue-ball-in-hand limits, which are the cushions' inner edges).
inline constexpr double kTableMinX = -8.43, kTableMaxX = 9.1;
inline constexpr double kTableMinZ = -5.3, kTableMaxZ = 3.3;
[[nodiscard]] bool onTable(TablePoint p);

/// One shot of the file.
struct ScenarioShot {
    /// Table point the cue stick points at.
    TablePoint aim;
    /// The pull, 0 to 1.
    double power = 0;
    /// Spin marker offset as a fraction of its range (x, then y); none leaves the marker alone.
    std::optional<std::pair<double, double>> spin;
    /// Where the cue ball is dropped when ball in hand is offered before this shot.
    std::optional<TablePoint> place;
};

/// The whole file.
struct Scenario {
    GameKind game = GameKind::EightBall;
    std::optional<std::uint32_t> seed;
    std::optional<TablePoint> cueBall;
    /// Object balls moved before the first shot, in file order.
    std::vector<std::pair<std::string, TablePoint>> balls;
    /// Object balls taken off and booked as potted, in this order.
    std::vector<std::string> removed;
    /// Eight-ball: the groups are already assigned (as practice assigns them).
    bool decided = false;
    std::vector<ScenarioShot> shots;
};

/// A file that cannot be played; `message` is the one line the user sees.
struct ScenarioError {
    std::string message;
};

/// Parses and checks a scenario; throws ScenarioError naming the first problem.
[[nodiscard]] Scenario parseScenario(const std::string& text);
/// Reads and parses a file; the error message starts with the path.
[[nodiscard]] Scenario loadScenario(const std::string& path);

/// Whether `name` is an object ball of the game ("1".."15", or "1".."9" in nine-ball).
[[nodiscard]] bool isObjectBallOf(GameKind g, const std::string& name);

} // namespace sim
