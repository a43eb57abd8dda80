#pragma once
#include <string>

namespace game {

/// One seat at the current pool table, as the backend's seat entries describe it.
struct PoolUsersData {
    std::string UserName;
    float UserTurn = 0;
    std::string UserId;
    std::string UserProfilePic;
    double UserChips = 0;
    int Index = -1;
};

} // namespace game
