#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"
#include "game/core/Json.h"

#include <vector>

namespace game {

/// Ball-state replication between the two clients and the match start of the shot cycle.
/// The streaming and the playback come with the room connection; what runs without one is the
/// first turn of a practice table and the shot flags the rules read.
class RoomPlayingManager : public engine::Singleton<RoomPlayingManager> {
  public:
    /// The other device reported that its replay of the shot came to rest.
    bool opponentBallsStoped = false;
    int updateCount = 0;
    int updatesCount = 0;

    void start() override;
    /// Takes the shooter's table report "TURNPASS" (the reconnection handler does while rejoining).
    void onEnable() override;
    void onDisable() override;

    /// Forgets the shot's rest reports.
    void ResetVariables();
    /// The shooter's table report "TURNPASS".
    void CheckAndMatchBallPositions(const Json& data);
    /// The shooter struck the cue ball.
    void ShotMyTurn();

  private:
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
