/*
 * Turns the text of Engine.IO and Socket.IO packets into structs and builds the text of outgoing
 * events. The packet parser moves one index from left to right over type digit, attachment count,
 * namespace, acknowledgement id and JSON payload, so an optional part is looked for exactly where
 * the previous one ended. Both parsers answer bad input with an empty optional and a reason, and
 * nothing is remembered between calls.
 */
#include "platform/net/SocketIoPacket.h"

#include "platform/json/JsonReader.h"

#include <cctype>
#include <limits>

namespace platform {

namespace {
using Json = nlohmann::ordered_json;
using platform::JsonLimits;
using platform::JsonReader;
using platform::JsonReadError;

SocketIoPacketParse refuse(std::string why) {
    return SocketIoPacketParse{std::nullopt, std::move(why)};
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

bool jsonDepthWithin(std::string_view text, std::size_t maxDepth) noexcept {
    return JsonReader::nestingFault(text, maxDepth) == std::string_view::npos;
}

// For example, 51-/chat,7["a"] gives type 5, one attachment, namespace /chat, id 7 and the payload
// ["a"].
SocketIoPacketParse parseSocketIoPacket(std::string_view text, std::size_t maxDepth) {
    if (text.empty()) return refuse("empty Socket.IO packet");
    if (!isDigit(text[0]) || text[0] > '6')
        return refuse(std::string("unknown Socket.IO packet type '") + text[0] + "'");
    SocketIoPacket packet;
    packet.type = static_cast<SocketIoPacketType>(text[0] - '0');
    std::size_t i = 1;

    if (packet.type == SocketIoPacketType::BinaryEvent || packet.type == SocketIoPacketType::BinaryAck) {
        const std::size_t start = i;
        // Stops after six digits, which keeps stoi within int; a seventh digit then stands where
        // '-' must be and the packet is refused.
        while (i < text.size() && isDigit(text[i]) && i - start < 6)
            ++i;
        if (i == start || i >= text.size() || text[i] != '-')
            return refuse("binary packet without attachment count");
        packet.attachments = std::stoi(std::string(text.substr(start, i - start)));
        ++i;
    }
    // Without a leading slash nsp keeps its default "/". The comma that ends a namespace is
    // skipped, so an id or the payload comes next.
    if (i < text.size() && text[i] == '/') {
        const auto comma = text.find(',', i);
        if (comma == std::string_view::npos) {
            packet.nsp = std::string(text.substr(i)); // "/chat" alone is a complete packet
            i = text.size();
        } else {
            packet.nsp = std::string(text.substr(i, comma - i));
            i = comma + 1;
        }
    }
    if (i < text.size() && isDigit(text[i])) {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        // Fifteen digits fit in 64 bits, so stoull below cannot go out of range.
        if (i - start > 15) return refuse("acknowledgement id too long");
        packet.ackId = std::stoull(std::string(text.substr(start, i - start)));
    }
    // An empty body leaves data null, which the checks below accept for a connect packet but not
    // for events or acknowledgements.
    const std::string_view body = text.substr(i);
    if (!body.empty()) {
        // The transport has capped the packet's size already.
        JsonReadError error;
        auto data = JsonReader::parse<Json>(
            body, JsonLimits{std::numeric_limits<std::size_t>::max(), maxDepth}, error);
        if (!data) return refuse("payload: " + error.text());
        packet.data = std::move(*data);
    }

    switch (packet.type) {
    case SocketIoPacketType::Event:
    case SocketIoPacketType::BinaryEvent:
        // The emptiness test has to come before data[0], which needs an existing element.
        if (!packet.data.is_array() || packet.data.empty() || !packet.data[0].is_string()) {
            return refuse("event payload is not an array starting with the event name");
        }
        break;
    case SocketIoPacketType::Ack:
    case SocketIoPacketType::BinaryAck:
        if (!packet.data.is_array()) return refuse("acknowledgement payload is not an array");
        break;
    case SocketIoPacketType::Connect:
        if (!packet.data.is_null() && !packet.data.is_object())
            return refuse("connect payload is not an object");
        break;
    case SocketIoPacketType::ConnectError:
    case SocketIoPacketType::Disconnect:
        break;
    }
    return SocketIoPacketParse{std::move(packet), {}};
}

std::optional<EngineIoOpen> parseEngineIoOpen(std::string_view json, std::string& error) {
    JsonReadError readError;
    // A failed parse becomes null here, so broken JSON and a non-object value share one refusal.
    const Json j = JsonReader::parse<Json>(json, JsonLimits{64 * 1024, 8}, readError).value_or(Json());
    if (!j.is_object()) {
        error = "open packet is not a JSON object";
        return std::nullopt;
    }
    const auto sid = j.find("sid");
    const auto interval = j.find("pingInterval");
    const auto timeout = j.find("pingTimeout");
    if (sid == j.end() || !sid->is_string() || sid->get_ref<const std::string&>().empty()) {
        error = "open packet has no session id";
        return std::nullopt;
    }
    // Accepts whole numbers from 1 to 3,600,000 ms (one hour): 25000 passes, while 0, 2.5 and the
    // string "25000" are refused. The end test comes first because a missing key has nothing to
    // dereference.
    const auto positiveInt = [](const Json::const_iterator& it, const Json& obj) {
        return it != obj.end() && it->is_number_integer() && it->get<std::int64_t>() > 0 &&
               it->get<std::int64_t>() <= 3'600'000;
    };
    if (!positiveInt(interval, j) || !positiveInt(timeout, j)) {
        error = "open packet has no valid pingInterval/pingTimeout";
        return std::nullopt;
    }
    EngineIoOpen open;
    open.sid = sid->get<std::string>();
    open.pingInterval = std::chrono::milliseconds(interval->get<std::int64_t>());
    open.pingTimeout = std::chrono::milliseconds(timeout->get<std::int64_t>());
    // Optional: a missing, negative or fractional value leaves maxPayload at 0 and does not refuse
    // the packet.
    if (const auto mp = j.find("maxPayload"); mp != j.end() && mp->is_number_unsigned()) {
        open.maxPayload = mp->get<std::size_t>();
    }
    return open;
}

std::string encodeSocketIoEvent(std::string_view name, const nlohmann::ordered_json& payload) {
    Json array = Json::array();
    array.push_back(std::string(name));
    array.push_back(payload);
    // '4' marks an Engine.IO message and '2' a Socket.IO event, so name "chat" with {"a":1} gives
    // 42["chat",{"a":1}]. The replace handler substitutes invalid UTF-8, where the default one
    // would throw.
    return "42" + array.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace platform
