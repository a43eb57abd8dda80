#pragma once

#include "platform/net/RoomActor.h"
#include "platform/net/RoomOptions.h"
#include "platform/net/RoomValue.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace platform {

/// The room a client is in, as the service last described it plus the changes reported since.
struct RoomInfo {
    std::string name;
    RoomProperties props;                ///< in the order the creator set them
    std::vector<std::string> lobbyProps; ///< keys that random joins match against
    /// `publishUserId` is not sent by the service; it is true when this client's own entry
    /// carries its user id (user ids are never empty, so that tells exactly).
    RoomOptions options;
    std::vector<RoomActor> actors; ///< inactive ones included, in join order
    int myActorNr = 0;

    /// Players in the room, inactive ones included (what fills it).
    [[nodiscard]] int playerCount() const noexcept { return static_cast<int>(actors.size()); }

    /// The property under `key`, or null.
    [[nodiscard]] const RoomValue* property(const std::string& key) const noexcept {
        return findRoomProperty(props, key);
    }

    /// The actor with this number, or null.
    [[nodiscard]] const RoomActor* actor(int actorNr) const noexcept;
    [[nodiscard]] RoomActor* actor(int actorNr) noexcept;

    /// Reads and checks the service's room object. Unknown fields are ignored; a missing or
    /// ill-typed one, a bad typed value, a repeated key or actor, or a `myActorNr` that is not
    /// among the actors gives nullopt and the reason in `error` (never a value's content).
    [[nodiscard]] static std::optional<RoomInfo> fromJson(const nlohmann::ordered_json& json,
                                                          std::string& error);
};

/// Reads one actor object {"actorNr", "userId", "active"}.
[[nodiscard]] std::optional<RoomActor> roomActorFromJson(const nlohmann::ordered_json& json,
                                                         std::string& error);

} // namespace platform
