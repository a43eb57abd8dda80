#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/Json.h"

namespace game {

/// The friends screen.
/// Declared with the operations other subsystems call; its own issue fills them in.
class FindFriend : public engine::Singleton<FindFriend> {
  public:
    /// Search results "IU" (an array).
    virtual void OnReceveSearchFriendData(const Json& data);
    /// Requests and friends "ALLF".
    virtual void OnReceiveRequestedUserList(const Json& data);
    /// Sent requests waiting "LPR".
    virtual void OnReceivePendingFriendList(const Json& data);
};

} // namespace game
