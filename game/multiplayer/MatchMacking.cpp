#include "game/multiplayer/MatchMacking.h"

namespace game {

void MatchMacking::onEnable() {
    using Reply = BackendReplies::Reply;
    replies_.push_back(BackendReplies::subscribe("SET", "MatchMacking.OnMatchPlayerFind",
                                                 [this](const Reply& r) { OnMatchPlayerFind(r.data); }));
}

void MatchMacking::onDisable() {
    replies_.clear();
}

void MatchMacking::ShowPlayerOnMatchMackingScreen(const PoolUsersData& data) {
    ReceivedSeats.push_back(data);
}

void MatchMacking::OnMatchPlayerFind(const Json& /*data*/) {}

} // namespace game
