#pragma once
#include <string>

namespace game {

/// One account record: the signed-in player (`GS._userData`) or the current opponent.
struct UserData {
    std::string Id;
    std::string Name;
    std::string EmailId;
    std::string MobileNumber;
    std::string PassWord;
    std::string ProfilePicture;
    std::string Ult;
    double Chips = 0;
    std::string GameType;
    std::string CurrentTableId;
    int ProfileSize = 0;
    std::string UserProfilePicture;
    double BonusChips = 0;
    bool isBonusShow = false;
    /// The room ticket of the last login reply, passed to the room service as "Token". A secret:
    /// kept in memory only, never logged or written to a file.
    std::string RoomToken;
};

} // namespace game
