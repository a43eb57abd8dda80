#pragma once
#include <string>
#include <vector>

namespace game {

/// A seat of a chess table; the pool client never fills one, only empties the list with the
/// pool seats.
struct ChessUsersData {
    std::string UserName;
    float UserTurn = 0;
    std::string UserId;
    std::string UserProfilePic;
    double UserChips = 0;
    int Index = -1;
    int UserTimer = 0;
    std::string Token;
    std::vector<int> MyKilledTokenList;
};

} // namespace game
