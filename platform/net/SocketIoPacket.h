#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Socket.IO packet types (protocol revision 5, carried by Engine.IO 4 message packets).
enum class SocketIoPacketType {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6
};

/// One decoded Socket.IO packet.
struct SocketIoPacket {
    SocketIoPacketType type = SocketIoPacketType::Event;
    std::string nsp = "/";
    std::optional<std::uint64_t> ackId;
    int attachments = 0;         ///< binary frames that follow (binary types only)
    nlohmann::ordered_json data; ///< null when the packet has none
};

/// A decoded packet or the reason it was refused.
struct SocketIoPacketParse {
    std::optional<SocketIoPacket> packet;
    std::string error;
};

/// The Engine.IO open packet's fields the client uses.
struct EngineIoOpen {
    std::string sid;
    std::chrono::milliseconds pingInterval{0};
    std::chrono::milliseconds pingTimeout{0};
    std::size_t maxPayload = 0; ///< largest packet the server accepts; 0 when not announced
};

/// True when `text` nests arrays and objects no deeper than `maxDepth` (strings are skipped).
[[nodiscard]] bool jsonDepthWithin(std::string_view text, std::size_t maxDepth) noexcept;

/// Decodes the Socket.IO part of a message (the text after Engine.IO's leading '4').
[[nodiscard]] SocketIoPacketParse parseSocketIoPacket(std::string_view text, std::size_t maxDepth);

/// Decodes the JSON of an Engine.IO open packet (the text after its leading '0').
[[nodiscard]] std::optional<EngineIoOpen> parseEngineIoOpen(std::string_view json, std::string& error);

/// The complete Engine.IO message for an event on the default namespace: 42["name",payload].
[[nodiscard]] std::string encodeSocketIoEvent(std::string_view name, const nlohmann::ordered_json& payload);

} // namespace platform
