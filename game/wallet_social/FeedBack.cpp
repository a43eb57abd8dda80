#include "game/wallet_social/FeedBack.h"

namespace game {

void FeedBack::awake() {
    Inst = this;
}

void FeedBack::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void FeedBack::OnReceiveFeedbackUsers(const Json& /*data*/) {}

} // namespace game
