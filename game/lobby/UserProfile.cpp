/*
 * Subscribes to the "MP" and "GAL" replies while enabled and passes the data of each to its
 * handler.
 */
#include "game/lobby/UserProfile.h"

using platform::Json;

namespace game {

void UserProfile::onEnable() {
    using Reply = BackendReplies::Reply;
    replies_.push_back(BackendReplies::subscribe("MP", "UserProfile.OnReceiveMPData",
                                                 [this](const Reply& r) { OnReceiveMPData(r.data); }));
    replies_.push_back(BackendReplies::subscribe("GAL", "UserProfile.OnReceiveGALEvent",
                                                 [this](const Reply& r) { OnReceiveGALEvent(r.data); }));
}

void UserProfile::onDisable() {
    // Each enable adds two subscriptions, so the list is emptied here to keep repeated enabling
    // from piling up duplicates.
    replies_.clear();
}

void UserProfile::OnReceiveMPData(const Json& /*data*/) {}
void UserProfile::OnReceiveGALEvent(const Json& /*data*/) {}
void UserProfile::updateProfilePicture() {}

} // namespace game
