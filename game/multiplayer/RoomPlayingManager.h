#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Event.h"
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"
#include "platform/json/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class Ball;
class GamePlayController;

/// The match start handshake and the rest detection of the shot cycle, and the watcher's adoption
/// of the shooter's table report. The snapshot stream and the playback live in the match
/// controller.
class RoomPlayingManager : public engine::Singleton<RoomPlayingManager> {
  public:
    /// Frames the watcher counts after its playback began before its table may count as at rest.
    static constexpr int kWatcherRestFrames = 10;
    /// Frames the watcher waits, with every snapshot played, for a table that does not settle (a
    /// ball caught in a pocket mouth that the shooter's table never had) before it reports anyway:
    /// the shooter's table report corrects it, and the turn does not wait for the backend's clock.
    static constexpr int kWatcherGiveUpFrames = 180;
    /// The shooter's rest check runs on one frame in this many.
    static constexpr int kShooterRestPeriod = 10;

    /// The shooter's rest check frame counter, 0 to 9.
    int updateCount = 0;
    /// Frames counted on the watcher since its playback began.
    int updatesCount = 0;
    /// Frames the watcher has had every snapshot of the shot played.
    int drainedFrames = 0;
    /// The other device reported that its replay of the shot came to rest.
    bool opponentBallsStoped = false;
    /// Raised after a table report was adopted, with the report (tools read it).
    static inline engine::Event<const platform::Json&> OnTableAdopted;

    void start() override;
    /// Takes the shooter's table report "TURNPASS" (the reconnection handler does while rejoining).
    void onEnable() override;
    void onDisable() override;
    /// The rest detection of both roles.
    void update() override;

    /// Forgets the shot's rest reports.
    void ResetVariables();
    /// Every second from the match start: the room owner takes the first turn once both match
    /// screens run (or at once when the opponent is away).
    void CheckIsOpponentReady();
    /// The shooter's table report "TURNPASS": its positions, and its pots (eight-ball) or the balls
    /// left (nine-ball). A report that does not read (unknown ball, a coordinate missing or not a
    /// finite number, lists too long) is refused whole with a log line.
    void CheckAndMatchBallPositions(const platform::Json& data);
    /// Moves every ball of the match's list named `BallName` to `position` (the rotation is not
    /// applied).
    void UpdateUserBallPositions(const std::string& BallName, engine::Vector3 position,
                                 engine::Vector3 rotation);
    /// Puts every object ball back on the table's books before the report's pots are applied.
    void ResetBallFirst();
    /// A ball the report has pocketed: on the match's pot list, in the pocket, out of play.
    static void TakePottedBall(GamePlayController& gpc, Ball& ball);
    /// The shooter struck the cue ball.
    void ShotMyTurn();

    /// A ball state entry of a table report, read; none when it does not read.
    struct BallEntry {
        std::string ballName;
        engine::Vector3 position{};
        engine::Vector3 rotation{};
    };
    [[nodiscard]] static std::optional<BallEntry> ReadBallEntry(const platform::Json& entry,
                                                                std::string& why);

  private:
    void takeFirstTurn();
    void sendRestReports();

    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
