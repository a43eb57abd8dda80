#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/multiplayer/RoomEventTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace platform {
class RoomValue;
}

namespace game {

/// A match event's payload in its C++ form, and its wire form.
///
/// Each payload kind has one tuple of arguments, the ones its receiver takes; senders build it,
/// the room manager checks and decodes what arrives into it before any receiver sees it.
class RoomPayload {
  public:
    /// One alternative per `RoomPayloadKind`, in the kind's order.
    using Args = std::variant<std::tuple<>,                                         // None
                              std::tuple<bool>,                                     // Bool
                              std::tuple<int>,                                      // Int
                              std::tuple<float>,                                    // Float
                              std::tuple<engine::Vector3>,                          // Vec3
                              std::tuple<engine::Quaternion>,                       // Quat
                              std::tuple<std::string, std::string>,                 // UserIdAndName
                              std::tuple<std::vector<engine::Vector3>>,             // BallSnapshot
                              std::tuple<engine::Vector3, float>,                   // Vec3AndFloat
                              std::tuple<engine::Vector3, engine::Vector3, float>>; // TwoVec3AndFloat
    static_assert(std::variant_size_v<Args> == kRoomPayloadKinds, "one C++ form per payload kind");

    template <RoomPayloadKind K> static constexpr std::size_t indexOf = static_cast<std::size_t>(K);
    /// The arguments that code `C` carries.
    template <RoomCode C> using ArgsOf = std::variant_alternative_t<indexOf<kRoomEvent<C>.payload>, Args>;

    /// The wire form of `args`.
    [[nodiscard]] static platform::RoomValue encode(const Args& args);
    /// `value` read as `kind`; nothing when it is not of that kind.
    [[nodiscard]] static std::optional<Args> decode(RoomPayloadKind kind, const platform::RoomValue& value);
    /// How a log line names the kind ("an array of 2 strings").
    [[nodiscard]] static const char* describe(RoomPayloadKind kind) noexcept;
};

} // namespace game
