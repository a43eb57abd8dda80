#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"
#include "platform/json/Json.h"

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
    void OnReceveSearchFriendData(const platform::Json& data);
    /// Requests and friends "ALLF".
    void OnReceiveRequestedUserList(const platform::Json& data);
    /// Sent requests waiting "LPR".
    void OnReceivePendingFriendList(const platform::Json& data);

  private:
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
