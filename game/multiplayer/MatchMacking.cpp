#include "game/multiplayer/MatchMacking.h"

namespace game {

void MatchMacking::ShowPlayerOnMatchMackingScreen(const PoolUsersData& data) {
    ReceivedSeats.push_back(data);
}

void MatchMacking::OnMatchPlayerFind(const Json& /*data*/) {}

} // namespace game
