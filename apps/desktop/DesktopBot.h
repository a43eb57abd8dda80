#pragma once
// The practice bot at the table in real time: it plays through the same controls a player uses,
// one step per frame, so every stage is on screen: the cue ball carried to its spot by the
// pointer, the stick turning onto the aim, the power slider pulled, the strike, the balls running.
#include "engine/math/Vector3.h"
#include "game/rules/PracticeBot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Application;
}

namespace desktop {

class DesktopBot {
  public:
    DesktopBot(std::uint32_t seed, bool nineBall) : bot_(seed), nineBall_(nineBall) {}

    /// One frame of play; call before the engine's frame.
    void step(engine::Application& app);
    /// Shots struck so far.
    [[nodiscard]] int shots() const { return shots_; }
    /// What the bot is doing, for the log.
    [[nodiscard]] const char* phase() const;

  private:
    enum class Phase { Wait, Place, Aim, Pull, Strike };

    [[nodiscard]] static bool tableReady();
    void beginShot(engine::Application& app);
    void stepPlace(engine::Application& app);
    void stepAim();
    void stepPull();

    game::PracticeBot bot_;
    bool nineBall_;
    Phase phase_ = Phase::Wait;
    double waited_ = 0;
    int frame_ = 0;
    int shots_ = 0;
    game::BotShot plan_;
    // Ball in hand: the spots to try, the one being carried to, and the carry's pointer path.
    std::vector<engine::Vector3> spots_;
    std::size_t spot_ = 0;
    engine::Vector3 carryFrom_{};
    // Aim: the stick's heading at the start and at the end of the turn, in radians about y.
    float aimFrom_ = 0, aimTo_ = 0;
};

} // namespace desktop
