#pragma once
// A simple aiming player for practice games: it picks an object ball it may hit and a pocket,
// aims the cue ball at the ghost-ball point of that line, chooses a power for the distances, and
// falls back to a plain hit on a legal ball when no pot is open. With ball in hand it puts the cue
// ball straight behind the best pot. Deterministic: the same table and seed give the same shot.
#include "engine/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace game {

/// The table as the bot sees it (x and z matter; y is ignored).
struct BotTable {
    struct BallOnTable {
        std::string name;
        engine::Vector3 position;
    };
    engine::Vector3 cue{};
    /// Object balls on the table.
    std::vector<BallOnTable> balls;
    /// Names of the balls the cue ball may meet first.
    std::vector<std::string> targets;
    /// Pocket mouths (centres of the pocket triggers).
    std::vector<engine::Vector3> pockets;
    /// The cue ball may be placed before the shot.
    bool ballInHand = false;
    /// The cue ball must be placed (it is held, not lying on the table).
    bool mustPlace = false;
    /// Ball in hand is limited to behind the head string (the break turn).
    bool breakArea = false;
    /// The rack has not been broken yet.
    bool rackIntact = false;
};

/// One shot of the bot.
struct BotShot {
    /// What the shot tries: "break", "pot" or "safe".
    std::string kind;
    /// The object ball aimed at, and the pocket's index for a pot (-1 otherwise).
    std::string target;
    int pocket = -1;
    /// Table point the stick points at.
    engine::Vector3 aim{};
    /// The pull, 0 to 1.
    float power = 0;
    /// Where to drop the cue ball first (ball in hand only).
    std::optional<engine::Vector3> place;
};

class PracticeBot {
  public:
    /// Ball radius and the table area for ball centres.
    static constexpr float kRadius = 0.25f;
    static constexpr float kMinX = -8.43f, kMaxX = 9.1f, kMinZ = -5.3f, kMaxZ = 3.3f, kBreakMaxX = -4.15f;

    explicit PracticeBot(std::uint32_t seed) : rng_(seed) {}

    /// Reads the running practice match: balls on the table, legal first targets by the rules
    /// of the game (groups, the 8, the lowest ball), the pockets, ball in hand.
    [[nodiscard]] static BotTable readTable();

    /// The shot for a table.
    [[nodiscard]] BotShot plan(const BotTable& table);

    /// Other spots to try when a drop at `refused` was not accepted (nearest first).
    [[nodiscard]] std::vector<engine::Vector3> placesAround(const BotTable& table,
                                                            engine::Vector3 refused) const;

    /// Power that sends the object ball `toPocket` units after the cue ball ran `toBall` units.
    [[nodiscard]] static float powerFor(float toBall, float toPocket);

  private:
    struct Pot {
        std::string target;
        int pocket = -1;
        engine::Vector3 ghost{};
        float score = 0;
    };
    [[nodiscard]] std::vector<Pot> pots(const BotTable& t, engine::Vector3 cue, bool needCueLine) const;
    [[nodiscard]] std::optional<BotShot> bestPlacement(const BotTable& t);
    [[nodiscard]] BotShot safeShot(const BotTable& t, engine::Vector3 cue) const;
    [[nodiscard]] bool spotFree(const BotTable& t, engine::Vector3 p) const;
    float jitter();
    /// Index of the option to take among `keys` (best first): the first, or on a repeated table
    /// the one after the last pick.
    std::size_t nextPick(const std::vector<std::string>& keys);

    std::mt19937 rng_;
    /// The last table planned for, and how many times in a row it came back unchanged.
    std::vector<float> lastTable_;
    int repeats_ = 0;
    std::string lastPick_;
};

} // namespace game
