#pragma once
// One practice match of the "Pool" scene, headless, on a clock the tool advances: the scene's own
// rules judge every shot; the scenario tool and the bot only play the shots.
#include "GameProbe.h"
#include "ScenarioFile.h"
#include "ShotDriver.h"
#include "ShotReport.h"

#include "engine/app/Application.h"
#include "engine/assets/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class EventSystem;
}

namespace sim {

/// A problem found before anything was simulated (exit 2, like a bad file).
struct SetupError {
    std::string message;
};
/// A problem while playing (a drop refused, a table that never comes to rest).
struct PlayError {
    std::string message;
    /// The shot's line as far as it got, when the shot was struck.
    std::optional<nlohmann::ordered_json> line;
};

class PracticeMatch {
  public:
    /// Simulated seconds a shot may take to come to rest before the match counts as stalled.
    static constexpr double kStallSeconds = 120.0;

    PracticeMatch(GameKind game, std::uint32_t seed);
    ~PracticeMatch();
    PracticeMatch(const PracticeMatch&) = delete;
    PracticeMatch& operator=(const PracticeMatch&) = delete;

    /// Checks the scenario's positions against the table (overlaps, pocket mouths) and puts the
    /// balls there. Throws SetupError before moving anything.
    void setUp(const Scenario& sc);

    /// Plays one shot and returns its line. Throws PlayError when it cannot be played or never
    /// comes to rest.
    nlohmann::ordered_json play(const ScenarioShot& shot);

    /// "won" or "lost" once the match presented its result.
    [[nodiscard]] const std::optional<std::string>& result() const { return results_.result; }
    [[nodiscard]] int shotsPlayed() const { return shots_; }
    /// Match time (simulated seconds) at which the result was presented.
    [[nodiscard]] std::optional<double> resultAt() const { return resultAt_; }
    [[nodiscard]] ShotDriver& driver() { return driver_; }
    [[nodiscard]] GameKind game() const { return game_; }
    /// Simulated seconds since the match started.
    [[nodiscard]] double now();

  private:
    void frame();
    [[nodiscard]] bool tableAtRest() const;
    /// Runs until the shot is judged and the table is ready for the next one.
    void settle();
    /// What a stalled table is waiting for, for the error line.
    [[nodiscard]] std::string waitingFor() const;
    void checkPlace(TablePoint p, const std::string& where) const;

    GameKind game_;
    engine::Application app_;
    engine::SceneLoader loader_;
    std::unique_ptr<engine::EventSystem> events_;
    ShotDriver driver_;
    ShotReport report_;
    probe::ResultWatch results_;
    int shots_ = 0;
    /// Match time the table last came to rest after a strike, and when the result was presented.
    double restAt_ = -1;
    std::optional<double> resultAt_;
};

} // namespace sim
