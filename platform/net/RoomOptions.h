#pragma once

namespace platform {

/// How a room is made and kept. Times are in milliseconds.
struct RoomOptions {
    int maxPlayers = 2;        ///< 1 to 16; inactive players count toward it
    int playerTtl = 0;         ///< how long a dropped player stays inactive: -1 forever, 0 removed at once
    int emptyRoomTtl = 0;      ///< how long a room with no active player lives on (0: closed at once)
    bool publishUserId = true; ///< whether the others see each player's user id
    bool visible = true;       ///< found by random joins
    bool open = true;          ///< accepts joins
    bool operator==(const RoomOptions&) const = default;
};

} // namespace platform
