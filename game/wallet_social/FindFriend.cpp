/*
 * Subscribes to three backend replies while enabled and routes the data of each to its own
 * handler. The handles gather in replies_, which onDisable empties in one go.
 */
#include "game/wallet_social/FindFriend.h"

using platform::Json;

namespace game {

// Appends without clearing first, so a second enable needs a disable before it; otherwise each
// reply would be subscribed twice.
void FindFriend::onEnable() {
    using Reply = BackendReplies::Reply;
    replies_.push_back(
        BackendReplies::subscribe("IU", "FindFriend.OnReceveSearchFriendData",
                                  [this](const Reply& r) { OnReceveSearchFriendData(r.data); }));
    replies_.push_back(
        BackendReplies::subscribe("ALLF", "FindFriend.OnReceiveRequestedUserList",
                                  [this](const Reply& r) { OnReceiveRequestedUserList(r.data); }));
    replies_.push_back(
        BackendReplies::subscribe("LPR", "FindFriend.OnReceivePendingFriendList",
                                  [this](const Reply& r) { OnReceivePendingFriendList(r.data); }));
}

void FindFriend::onDisable() {
    replies_.clear();
}

void FindFriend::OnReceveSearchFriendData(const Json& /*data*/) {}
void FindFriend::OnReceiveRequestedUserList(const Json& /*data*/) {}
void FindFriend::OnReceivePendingFriendList(const Json& /*data*/) {}

} // namespace game
