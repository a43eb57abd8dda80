#include "game/multiplayer/MatchMacking.h"

namespace game {

void MatchMacking::awake() {
    Inst = this;
}

void MatchMacking::onEnable() {
    using Reply = BackendReplies::Reply;
    replies_.push_back(BackendReplies::subscribe("SET", "MatchMacking.OnMatchPlayerFind",
                                                 [this](const Reply& r) { OnMatchPlayerFind(r.data); }));
}

void MatchMacking::onDisable() {
    replies_.clear();
}

void MatchMacking::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void MatchMacking::ShowPlayerOnMatchMackingScreen(const PoolUsersData& data) {
    ReceivedSeats.push_back(data);
}

void MatchMacking::OnMatchPlayerFind(const Json& /*data*/) {}

} // namespace game
