#pragma once
#include "game/core/Json.h"
#include "game/core/Singleton.h"

namespace game {

/// The friends screen.
/// Declared with the operations other subsystems call; its own issue fills them in.
class FindFriend : public Singleton<FindFriend> {
  public:
    /// Search results "IU" (an array).
    virtual void OnReceveSearchFriendData(const Json& data);
    /// Requests and friends "ALLF".
    virtual void OnReceiveRequestedUserList(const Json& data);
    /// Sent requests waiting "LPR".
    virtual void OnReceivePendingFriendList(const Json& data);
};

} // namespace game
