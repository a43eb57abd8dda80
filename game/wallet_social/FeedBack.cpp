#include "game/wallet_social/FeedBack.h"

namespace game {

void FeedBack::OnReceiveFeedbackUsers(const Json& /*data*/) {}

} // namespace game
