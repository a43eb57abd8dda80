#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"
#include "game/core/Json.h"

#include <vector>

namespace game {

/// The friends screen.
/// Declared with the operations other subsystems call; its own issue fills them in.
class FindFriend : public engine::Singleton<FindFriend> {
  public:
    /// Takes the friend lists "IU", "ALLF" and "LPR".
    void onEnable() override;
    void onDisable() override;

    /// Search results "IU" (an array).
    void OnReceveSearchFriendData(const Json& data);
    /// Requests and friends "ALLF".
    void OnReceiveRequestedUserList(const Json& data);
    /// Sent requests waiting "LPR".
    void OnReceivePendingFriendList(const Json& data);

  private:
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
