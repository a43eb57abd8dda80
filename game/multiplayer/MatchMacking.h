#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"
#include "game/core/Json.h"
#include "game/multiplayer/PoolUsersData.h"

#include <vector>

namespace game {

/// The matchmaking screen.
/// Declared with the operations other subsystems call; its own issue fills them in.
class MatchMacking : public engine::Singleton<MatchMacking> {
  public:
    /// Takes the complete table "SET".
    void onEnable() override;
    void onDisable() override;

    /// Seat records handed over by the table controller, oldest first. The screen itself does not
    /// show them yet.
    std::vector<PoolUsersData> ReceivedSeats;

    /// A seat entry arrived for the screen.
    virtual void ShowPlayerOnMatchMackingScreen(const PoolUsersData& data);
    /// Table complete "SET".
    void OnMatchPlayerFind(const Json& data);

  private:
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
