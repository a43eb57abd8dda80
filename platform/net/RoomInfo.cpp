/*
 * Turns the service's room and actor JSON into typed structs, and looks actors up by number. A
 * room is filled in a local object part by part, each part checked before it is stored, and the
 * first fault stops the work with a reason, so a half-read room never reaches the caller. Property
 * values are handed to RoomValue::fromJson, actor entries to roomActorFromJson.
 */
#include "platform/net/RoomInfo.h"

#include "platform/json/JsonReader.h"

#include <limits>
#include <set>

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// Reads an integer in [lo, hi]; missing, ill-typed and out-of-range all give nullopt. A float such
// as 2.0 is refused too. Callers pass bounds that fit an int, so the final cast loses nothing.
std::optional<int> intField(const Json& json, const char* key, long long lo, long long hi) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer()) return std::nullopt; // unsigned included
    // Tested before the signed read: 18446744073709551615 would come out of it as -1, which
    // playerTtl accepts.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
        return std::nullopt;
    const auto v = it->get<long long>();
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

// The type must match exactly. The pointer leads into `json`, so it is good only while that object
// lives unchanged.
const Json* field(const Json& json, const char* key, Json::value_t type) {
    const auto it = json.find(key);
    if (it == json.end() || it->type() != type) return nullptr;
    return &*it;
}

} // namespace

const RoomActor* RoomInfo::actor(int actorNr) const noexcept {
    for (const auto& a : actors) {
        if (a.actorNr == actorNr) return &a;
    }
    return nullptr;
}

RoomActor* RoomInfo::actor(int actorNr) noexcept {
    for (auto& a : actors) {
        if (a.actorNr == actorNr) return &a;
    }
    return nullptr;
}

// An empty "userId" passes; RoomInfo::fromJson relies on that to work out publishUserId. `error`
// is written only on refusal.
std::optional<RoomActor> roomActorFromJson(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "actor is not an object";
        return std::nullopt;
    }
    const auto nr = intField(json, "actorNr", 1, std::numeric_limits<int>::max());
    const Json* userId = field(json, "userId", Json::value_t::string);
    const Json* active = field(json, "active", Json::value_t::boolean);
    if (!nr || !userId || !active) {
        error = "actor needs a positive \"actorNr\", a text \"userId\" and a boolean \"active\"";
        return std::nullopt;
    }
    return RoomActor{*nr, userId->get<std::string>(), active->get<bool>()};
}

std::optional<RoomInfo> RoomInfo::fromJson(const Json& json, std::string& error) {
    auto refuse = [&error](std::string message) -> std::optional<RoomInfo> {
        error = "room: " + std::move(message);
        return std::nullopt;
    };
    if (!json.is_object()) return refuse("not an object");
    RoomInfo room;

    const Json* name = field(json, "name", Json::value_t::string);
    if (!name || name->get_ref<const std::string&>().empty()) return refuse("no \"name\"");
    room.name = name->get<std::string>();

    const Json* props = field(json, "props", Json::value_t::array);
    if (!props) return refuse("no \"props\" list");
    std::set<std::string> keys;
    for (const auto& entry : *props) {
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string())
            return refuse("a property is not [key, typed]");
        const auto& key = entry[0].get_ref<const std::string&>();
        // The set is needed because props is a plain list, where a second entry of the same key
        // would sit unnoticed behind the first.
        if (!keys.insert(key).second) return refuse("property \"" + JsonReader::cut(key) + "\" given twice");
        std::string why;
        auto value = RoomValue::fromJson(entry[1], why);
        if (!value) return refuse("property \"" + JsonReader::cut(key) + "\": " + why);
        room.props.emplace_back(key, std::move(*value));
    }

    const Json* lobby = field(json, "lobbyProps", Json::value_t::array);
    if (!lobby) return refuse("no \"lobbyProps\" list");
    for (const auto& key : *lobby) {
        if (!key.is_string()) return refuse("a lobby key is not text");
        room.lobbyProps.push_back(key.get<std::string>());
    }

    // All five are read before one is stored, so a single message covers whichever failed.
    const auto maxPlayers = intField(json, "maxPlayers", 1, 16);
    const auto playerTtl = intField(json, "playerTtl", -1, std::numeric_limits<int>::max());
    const auto emptyRoomTtl = intField(json, "emptyRoomTtl", 0, std::numeric_limits<int>::max());
    const Json* open = field(json, "open", Json::value_t::boolean);
    const Json* visible = field(json, "visible", Json::value_t::boolean);
    if (!maxPlayers || !playerTtl || !emptyRoomTtl || !open || !visible)
        return refuse("\"maxPlayers\", \"playerTtl\", \"emptyRoomTtl\", \"open\" or \"visible\" missing or "
                      "out of range");
    room.options.maxPlayers = *maxPlayers;
    room.options.playerTtl = *playerTtl;
    room.options.emptyRoomTtl = *emptyRoomTtl;
    room.options.open = open->get<bool>();
    room.options.visible = visible->get<bool>();

    const Json* actors = field(json, "actors", Json::value_t::array);
    if (!actors) return refuse("no \"actors\" list");
    for (const auto& entry : *actors) {
        std::string why;
        auto actor = roomActorFromJson(entry, why);
        if (!actor) return refuse(why);
        // Numbers must be unique because actor() stops at the first match: with two entries
        // numbered 3, the second could never be reached.
        if (room.actor(actor->actorNr))
            return refuse("actor " + std::to_string(actor->actorNr) + " given twice");
        room.actors.push_back(std::move(*actor));
    }

    const auto me = intField(json, "myActorNr", 1, std::numeric_limits<int>::max());
    // Checked after the list is filled, since the number must name an entry in it; that is also
    // why actor(*me) below cannot be null.
    if (!me || !room.actor(*me)) return refuse("\"myActorNr\" is not one of the actors");
    room.myActorNr = *me;
    room.options.publishUserId = !room.actor(*me)->userId.empty();
    return room;
}

} // namespace platform
