#pragma once
// One headless client of an online cash match: it signs in as a fresh player of the dev backend,
// takes a table of the chosen game and tier, and plays its turns with the practice bot's shot
// choice through the table's own controls, in real time (the backend's clocks and the other
// client run on the wall clock). It prints one JSON line per event that matters.
#include "FaultPlan.h"
#include "ScenarioFile.h"

#include "engine/app/Application.h"
#include "engine/assets/SceneLoader.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class EventSystem;
}
namespace game {
class PracticeBot;
}
namespace platform {
class HttpClient;
}

namespace sim {

class ShotDriver;

struct ClientOptions {
    std::string baseUrl;
    std::string name;
    GameKind game = GameKind::EightBall;
    int boot = 100;
    int games = 1;
    bool forever = false;
    std::uint32_t seed = 1;
    /// Snapshots the watcher holds back before playing a shot.
    int buffer = 10;
    /// Game seconds per wall second (both clients of a match alike; the backend's clocks stay
    /// on the wall clock, so they only get more lenient).
    double speed = 1.0;
    /// A fault brought on at a chosen shot (tests of the way back to the table).
    std::optional<FaultPlan> fault;
};

/// Something that ends the client's run (printed as an error line, exit 1).
struct ClientError {
    std::string message;
};

class OnlineClient {
  public:
    using Emit = std::function<void(const nlohmann::ordered_json&)>;
    /// Seconds a game may run without a result before the client gives it up as "timeout".
    static constexpr double kGameLimitSeconds = 900.0;

    OnlineClient(ClientOptions options, Emit emit);
    ~OnlineClient();
    OnlineClient(const OnlineClient&) = delete;
    OnlineClient& operator=(const OnlineClient&) = delete;

    /// Signs in and plays the games. Returns the exit code: 0 when every game had a result.
    int run();

  private:
    struct OwnTable {
        std::map<std::string, engine::Vector3> positions;
        std::vector<std::string> pots;
        double at = 0;
        /// How far the shooter's resting snapshot moved this table's replay.
        double correction = 0;
    };

    void frame();
    void waitUntil(const std::function<bool()>& done, double seconds, const std::string& what);
    void signIn();
    void chooseTier();
    /// One game from the lobby to the result; false when it had none.
    bool playGame(int index);
    void backToLobby();
    void matchSceneStarted();
    [[nodiscard]] bool myShotReady();
    /// A note of what holds up a turn this client has and does not play.
    void noteLongWait();
    void playShot();
    void observe();
    void onJudged(bool turnPassed, const std::vector<std::string>& potted);
    void onAdopted(const nlohmann::ordered_json& report);
    void onTableComplete(const nlohmann::ordered_json& data);
    /// The way back to the table: the fault when its shot comes, the connection watched.
    void checkFault();
    void bringFault();
    void watchConnection();
    void onResumed();
    void onOpponentReturned();
    /// Both sides of a rejoin say where the match stands again; shots count anew from there.
    void emitResumed(const char* event, const nlohmann::ordered_json& next);
    void emitShot(nlohmann::ordered_json line);

    [[nodiscard]] std::string ownId() const;
    [[nodiscard]] std::string opponentId() const;
    [[nodiscard]] double chips() const;
    [[nodiscard]] static double wallMs();

    ClientOptions options_;
    Emit emit_;
    std::filesystem::path dataDir_;
    engine::Application app_;
    engine::SceneLoader loader_;
    std::unique_ptr<engine::EventSystem> events_;
    std::unique_ptr<ShotDriver> driver_;
    std::unique_ptr<game::PracticeBot> bot_;
    std::chrono::steady_clock::time_point nextFrame_;

    // The game under way.
    std::optional<nlohmann::ordered_json> result_;
    bool inMatch_ = false;
    int shots_ = 0;
    double calmSince_ = -1;
    /// Since when this client has held the turn without being ready to play, and the wait noted.
    double waitingSince_ = -1;
    double waitNoted_ = -1;
    static constexpr double kLongWaitSeconds = 20.0;
    double shooterRestAt_ = -1;
    bool wasReporting_ = false;
    std::optional<OwnTable> ownRest_;
    std::size_t bytesAtStrike_ = 0;
    double lastProgress_ = 0;
    std::vector<std::uint64_t> subscriptions_;
    /// When the start sequence runs after a complete table.
    std::optional<double> startAt_;
    /// Shots of the game so far, over every rejoin; shot lines count within a rejoin epoch.
    int totalShots_ = 0;
    int epoch_ = 0;
    bool faultDone_ = false;
    bool reconnecting_ = false;
    bool rejoinedPending_ = false;
    /// The login reply came during a match: the app goes to the lobby scene (no bundle loader here).
    bool toLobby_ = false;
    const void* matchScene_ = nullptr;
    std::unique_ptr<platform::HttpClient> faultHttp_;
    /// The player's number, for the automatic login after the backend socket re-opens.
    std::string contact_;
};

/// The table's balls as a short hash: names and positions of the table report.
std::string tableHash(const nlohmann::ordered_json& ballStates);

} // namespace sim
