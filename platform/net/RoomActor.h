#pragma once

#include <string>

namespace platform {

/// A player of a room as the service reports it.
struct RoomActor {
    int actorNr = 0;    ///< counts from 1 per room, never reused
    std::string userId; ///< "" when the room does not publish user ids
    bool active = true; ///< false while dropped and kept for a rejoin
    bool operator==(const RoomActor&) const = default;
};

} // namespace platform
