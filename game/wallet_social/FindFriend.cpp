#include "game/wallet_social/FindFriend.h"

namespace game {

void FindFriend::OnReceveSearchFriendData(const Json& /*data*/) {}
void FindFriend::OnReceiveRequestedUserList(const Json& /*data*/) {}
void FindFriend::OnReceivePendingFriendList(const Json& /*data*/) {}

} // namespace game
