/*
 * Subscribes to the "GAF" reply on enable and drops the handle on disable; the callback captures
 * this, so it must not outlive the object.
 */
#include "game/wallet_social/FeedBack.h"

using platform::Json;

namespace game {

void FeedBack::onEnable() {
    using Reply = BackendReplies::Reply;
    replies_.push_back(BackendReplies::subscribe("GAF", "FeedBack.OnReceiveFeedbackUsers",
                                                 [this](const Reply& r) { OnReceiveFeedbackUsers(r.data); }));
}

void FeedBack::onDisable() {
    replies_.clear();
}

void FeedBack::OnReceiveFeedbackUsers(const Json& /*data*/) {}

} // namespace game
