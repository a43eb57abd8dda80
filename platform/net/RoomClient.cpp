/*
 * Talks to a room service over a Socket.IO connection and keeps a local copy of the room it is in.
 * A connection moves through Opening, Greeting, Connected and Master, and can drop to Down from
 * each; apart from connecting, rejoining and disconnecting, operations are refused outside Master.
 * An operation checks its input, sends an "op" message and returns; answers arrive as "cb"
 * messages, which onCallback() checks against the phase before it updates the state and tells the
 * listener. Socket events and timeouts reach the owner's thread through the gate, and goDown() is
 * the single way back to Down.
 */
#include "platform/net/RoomClient.h"

#include "platform/json/JsonReader.h"
#include "platform/log/Log.h"
#include "platform/net/PostGate.h"
#include "platform/net/SocketIoClient.h"
#include "platform/net/Url.h"

#include <limits>
#include <set>

namespace platform {

namespace {

using Json = RoomClient::Json;

constexpr std::size_t kMaxNameChars = 64;

// Names (user ids, room names) are limited in characters, which the service counts as code points.
bool isName(const std::string& text) {
    // Counting below relies on valid UTF-8, where each byte that is not a continuation byte
    // (10xxxxxx) starts a character. "é" is C3 A9, so it counts once; 64 of them pass although
    // they take 128 bytes.
    if (!isValidUtf8(text)) return false;
    std::size_t chars = 0;
    for (const unsigned char c : text)
        chars += (c & 0xC0) != 0x80 ? 1 : 0;
    return chars >= 1 && chars <= kMaxNameChars;
}

// Null when the key is missing or holds another type. The pointer leads into json, so it lasts
// only as long as that object does.
const Json* stringField(const Json& json, const char* key) {
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? &*it : nullptr;
}

// Refuses missing, non-integer and out-of-range values alike; 5.0 is not an integer here. Both
// bounds must fit in an int, and hi must not be negative because it is also compared as unsigned.
std::optional<int> intField(const Json& json, const char* key, long long lo, long long hi) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer()) return std::nullopt;
    // Checked before the signed conversion, where a number above the signed range would turn
    // negative: 18446744073709551615 would read as -1.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
        return std::nullopt;
    const auto v = it->get<long long>();
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

// Checks keys (non-empty, UTF-8, not repeated) and values of a property list.
bool checkProperties(const RoomProperties& props, const char* op, const char* what) {
    std::set<std::string> keys;
    for (std::size_t i = 0; i < props.size(); ++i) {
        const auto& [key, value] = props[i];
        if (key.empty() || !isValidUtf8(key)) {
            Log::error(std::string("room: ") + op + " refused: " + what + " key " + std::to_string(i) +
                       " is empty or not UTF-8");
            return false;
        }
        if (!keys.insert(key).second) {
            Log::error(std::string("room: ") + op + " refused: " + what + " key \"" + key + "\" given twice");
            return false;
        }
        std::string why;
        if (!value.isValid(&why)) {
            Log::error(std::string("room: ") + op + " refused: " + what + " \"" + key + "\": " + why);
            return false;
        }
    }
    return true;
}

std::optional<RoomDisconnectCause> causeFromName(const std::string& name) {
    if (name == "ClientRequest") return RoomDisconnectCause::ClientRequest;
    if (name == "InvalidAuthentication") return RoomDisconnectCause::InvalidAuthentication;
    if (name == "TakenOver") return RoomDisconnectCause::TakenOver;
    return std::nullopt;
}

} // namespace

RoomClient::RoomClient(PostFn post, std::shared_ptr<IoThread> io, RoomClientOptions options)
    : gate_(std::make_shared<PostGate>(std::move(post))),
      io_(io ? std::move(io) : std::make_shared<IoThread>()), options_(options) {}

// Closing the gate waits for a post under way and stops later ones; dropping alive_ then makes
// timer work already in the owner's queue do nothing. The listener is not told, since goDown() is
// not used here.
RoomClient::~RoomClient() {
    gate_->close();
    alive_.reset();
    cancelTimer();
    socket_.reset();
}

bool RoomClient::setAddress(const std::string& host, int port) {
    if (host.empty() || port <= 0 || port > 65535) {
        Log::error("room: refused address: host must be set and port within 1-65535");
        return false;
    }
    // A colon marks an IPv6 address, which needs brackets so that its own colons are not taken for
    // the start of the port.
    const std::string hostPart = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return setUrl("ws://" + hostPart + ":" + std::to_string(port) + "/room/?EIO=4&transport=websocket");
}

bool RoomClient::setUrl(const std::string& url) {
    const UrlParse parsed = parseUrl(url);
    if (!parsed.url || parsed.url->scheme != "ws") {
        Log::error("room: refused address: " + (parsed.url ? std::string("not a ws address") : parsed.error));
        return false;
    }
    // Read at the next startConnection(); a connection already open stays where it is, and a
    // refused address leaves the earlier one in place.
    url_ = url;
    return true;
}

// --- operations -------------------------------------------------------------------------------

bool RoomClient::connect(const RoomIdentity& identity) {
    // All checks come before any change, so a refused call leaves the previous identity usable for
    // a rejoin. True only means the attempt began; the outcome goes to the listener.
    if (phase_ != Phase::Down) {
        Log::info("room: connect skipped: already connected");
        return false;
    }
    if (url_.empty()) {
        Log::error("room: connect refused: no service address set");
        return false;
    }
    if (!isName(identity.userId)) {
        Log::error("room: connect refused: the user id must be 1 to 64 characters of UTF-8");
        return false;
    }
    std::set<std::string> keys;
    for (const auto& [key, value] : identity.authParams) {
        if (key.empty() || !isValidUtf8(key) || !isValidUtf8(value) || !keys.insert(key).second) {
            Log::error("room: connect refused: auth parameter names must be distinct, non-empty UTF-8 and "
                       "values UTF-8");
            return false;
        }
    }
    if (identity.authType != "custom" || !isValidUtf8(identity.gameVersion)) {
        Log::error("room: connect refused: the auth type must be \"custom\" and the game version UTF-8");
        return false;
    }
    identity_ = identity;
    pendingRejoin_ = false;
    startConnection();
    return true;
}

bool RoomClient::joinLobby() {
    if (!refuseUnlessMaster("joinLobby")) return false;
    Json op = Json::object();
    op["op"] = "joinLobby";
    send(std::move(op));
    return true;
}

bool RoomClient::joinRandomRoom(const RoomProperties& expected) {
    if (!refuseUnlessMaster("joinRandom")) return false;
    if (!checkProperties(expected, "joinRandom", "expected")) return false;
    Json values = Json::object();
    for (const auto& [key, value] : expected)
        values[key] = value.toJson();
    Json op = Json::object();
    op["op"] = "joinRandom";
    op["expected"] = std::move(values);
    send(std::move(op));
    return true;
}

bool RoomClient::createRoom(const RoomProperties& props, const std::vector<std::string>& lobbyProps,
                            const RoomOptions& options, const std::string& name) {
    if (!refuseUnlessMaster("create")) return false;
    if (!checkProperties(props, "create", "property")) return false;
    std::set<std::string> lobbyKeys;
    for (const auto& key : lobbyProps) {
        // Each lobby key must name one of props and appear once: with properties "map" and "mode",
        // both the list "map", "map" and the list "level" are refused. A key that is not UTF-8 is
        // logged as "?".
        if (!findRoomProperty(props, key) || !lobbyKeys.insert(key).second) {
            Log::error("room: create refused: lobby key \"" + (isValidUtf8(key) ? key : std::string("?")) +
                       "\" is not a property or is given twice");
            return false;
        }
    }
    if (options.maxPlayers < 1 || options.maxPlayers > 16 || options.playerTtl < -1 ||
        options.emptyRoomTtl < 0) {
        Log::error("room: create refused: max players must be 1-16, player TTL -1 or more, empty-room TTL 0 "
                   "or more");
        return false;
    }
    if (!name.empty() && !isName(name)) {
        Log::error("room: create refused: the room name must be 1 to 64 characters of UTF-8");
        return false;
    }
    Json list = Json::array();
    // Sent as [key, value] pairs in an array, since a JSON object does not promise to keep the
    // order of its keys.
    for (const auto& [key, value] : props)
        list.push_back(Json::array({key, value.toJson()}));
    Json opts = Json::object();
    opts["maxPlayers"] = options.maxPlayers;
    opts["playerTtl"] = options.playerTtl;
    opts["emptyRoomTtl"] = options.emptyRoomTtl;
    opts["publishUserId"] = options.publishUserId;
    opts["visible"] = options.visible;
    opts["open"] = options.open;
    Json op = Json::object();
    op["op"] = "create";
    op["props"] = std::move(list);
    op["lobbyProps"] = lobbyProps;
    op["options"] = std::move(opts);
    if (!name.empty()) op["name"] = name;
    send(std::move(op));
    return true;
}

bool RoomClient::raiseEvent(std::uint8_t code, const RoomValue& payload) {
    if (!refuseUnlessInRoom("raise")) return false;
    std::string why;
    if (!payload.isValid(&why)) {
        Log::error("room: raise " + std::to_string(code) + " refused: payload " + why);
        return false;
    }
    Json op = Json::object();
    op["op"] = "raise";
    op["code"] = code;
    // A null payload is left out, and handleEvent() reads a missing field as a default RoomValue.
    if (!payload.isNull()) {
        Json value = payload.toJson();
        // Measured on the serialised text, so quotes, commas and escapes count: a line feed inside
        // a string takes two bytes. Exactly kMaxPayloadBytes still passes.
        const std::size_t bytes = value.dump().size();
        if (bytes > kMaxPayloadBytes) {
            Log::error("room: raise " + std::to_string(code) + " refused: payload of " +
                       std::to_string(bytes) + " bytes is over 256 KiB");
            return false;
        }
        op["payload"] = std::move(value);
    }
    send(std::move(op));
    return true;
}

bool RoomClient::setPlayerTtl(int ms) {
    if (!refuseUnlessInRoom("setPlayerTtl")) return false;
    if (ms < -1) {
        Log::error("room: setPlayerTtl refused: the time must be -1 or more");
        return false;
    }
    Json op = Json::object();
    op["op"] = "setPlayerTtl";
    op["ms"] = ms;
    send(std::move(op));
    room_->options.playerTtl = ms; // the service does not answer; keep what was asked
    return true;
}

bool RoomClient::leaveRoom() {
    if (!refuseUnlessInRoom("leave")) return false;
    Json op = Json::object();
    op["op"] = "leave";
    send(std::move(op));
    // room_ stays until leftRoom arrives, so events that come in meanwhile still reach the
    // listener, while leaving_ refuses further room operations.
    leaving_ = true;
    return true;
}

// Works from what the last joined room and the last connect left behind: goDown() clears neither
// lastRoomName_ nor identity_. Depending on the phase, the request goes out now or waits in
// pendingRejoin_ for connectedToMaster.
bool RoomClient::reconnectAndRejoin() {
    if (lastRoomName_.empty() || !identity_) {
        Log::info("room: rejoin refused: no room joined before");
        return false;
    }
    if (room_) {
        Log::info("room: rejoin refused: already in a room");
        return false;
    }
    if (disconnecting_) {
        Log::info("room: rejoin refused: disconnecting");
        return false;
    }
    switch (phase_) {
    case Phase::Down:
        pendingRejoin_ = true;
        startConnection();
        return true;
    case Phase::Master:
        sendRejoin();
        return true;
    default:
        pendingRejoin_ = true;
        return true; // sent once the connection is ready
    }
}

// While the socket is still opening this ends at once, and the listener hears of it before the
// call returns. Later it only asks the service; goDown() then follows from the answer, from the
// socket closing or from the timer.
bool RoomClient::disconnect() {
    if (phase_ == Phase::Down) {
        Log::info("room: disconnect skipped: not connected");
        return false;
    }
    if (disconnecting_) {
        Log::info("room: disconnect skipped: already disconnecting");
        return false;
    }
    if (phase_ == Phase::Opening) {
        // Nothing reached the service yet.
        goDown(RoomDisconnectCause::ClientRequest);
        return true;
    }
    Json op = Json::object();
    op["op"] = "disconnect";
    send(std::move(op));
    disconnecting_ = true;
    pendingRejoin_ = false;
    // Replaces a timer still running for the greeting, so the disconnect gets a full answerTimeout
    // of its own.
    armTimer();
    return true;
}

// Looks at the connection only: being in a room already does not refuse joinLobby, joinRandom or
// create here.
bool RoomClient::refuseUnlessMaster(const char* op) const {
    if (phase_ == Phase::Master && !disconnecting_) return true;
    Log::info(std::string("room: ") + op + " refused: not connected to the service");
    return false;
}

bool RoomClient::refuseUnlessInRoom(const char* op) const {
    if (phase_ == Phase::Master && !disconnecting_ && room_ && !leaving_) return true;
    Log::info(std::string("room: ") + op + " refused: not in a room");
    return false;
}

// A socket exists in every phase but Down, so callers check the phase first; without a socket the
// message is dropped and nothing is logged.
void RoomClient::send(Json message) {
    if (socket_) socket_->emit("op", message);
}

void RoomClient::sendRejoin() {
    Json op = Json::object();
    op["op"] = "rejoin";
    op["roomName"] = lastRoomName_;
    send(std::move(op));
}

// --- connection -------------------------------------------------------------------------------

void RoomClient::startConnection() {
    SocketIoOptions socketOptions;
    socketOptions.connectTimeout = options_.answerTimeout;
    socketOptions.maxPacketBytes = options_.maxPacketBytes;
    // A fresh socket per connection: nothing of an earlier one (a late close, a retry) can reach
    // this one, and a destroyed socket delivers nothing more.
    socket_ = std::make_unique<SocketIoClient>(PostGate::through(gate_), io_, socketOptions);
    socket_->on("open", [this](const Json&) { onOpen(); });
    socket_->on("error", [this](const Json&) { onSocketError(); });
    socket_->on("close", [this](const Json&) { onSocketClose(); });
    socket_->on("cb", [this](const Json& message) { onCallback(message); });
    // What an earlier connection left is reset here, except pendingRejoin_, which
    // reconnectAndRejoin() has set just before and connectedToMaster still needs.
    phase_ = Phase::Opening;
    inLobby_ = false;
    leaving_ = false;
    disconnecting_ = false;
    room_.reset();
    // goDown() tells the listener at once, so disconnected can arrive while connect() is still
    // running.
    if (!socket_->setUrl(url_)) {
        goDown(RoomDisconnectCause::ConnectFailed);
        return;
    }
    // One attempt only: marking it not connected right away stops the socket's own retrying.
    socket_->connect();
    socket_->markNotConnected();
    // Runs until connectedToMaster and is not renewed in between, so opening and both answers
    // share one answerTimeout: with a limit of 10 s, 4 s of opening leave 6 s for the rest.
    armTimer();
}

void RoomClient::onOpen() {
    if (phase_ != Phase::Opening || !identity_) return;
    Json params = Json::object();
    for (const auto& [key, value] : identity_->authParams)
        params[key] = value;
    Json op = Json::object();
    op["op"] = "connect";
    op["userId"] = identity_->userId;
    op["authType"] = identity_->authType;
    op["authParams"] = std::move(params);
    op["gameVersion"] = identity_->gameVersion;
    phase_ = Phase::Greeting;
    send(std::move(op));
}

void RoomClient::onSocketError() {
    // An open connection that breaks reports "close" next; only a failed attempt ends here.
    if (phase_ == Phase::Opening) goDown(RoomDisconnectCause::ConnectFailed);
}

void RoomClient::onSocketClose() {
    if (phase_ == Phase::Down) return;
    goDown(disconnecting_ ? RoomDisconnectCause::ClientRequest : RoomDisconnectCause::ConnectionLost);
}

void RoomClient::armTimer() {
    cancelTimer();
    const std::uint64_t generation = ++timerGeneration_;
    timer_ = io_->runAfter(options_.answerTimeout,
                           [gate = gate_, alive = std::weak_ptr<int>(alive_), this, generation] {
                               gate->post([alive, this, generation] {
                                   if (alive.lock()) onTimer(generation);
                               });
                           });
}

void RoomClient::cancelTimer() {
    // Cancelling on the I/O thread cannot take back a firing that already waits in the owner's
    // queue; the new number makes onTimer() ignore it.
    ++timerGeneration_;
    if (timer_ != 0) io_->cancel(timer_);
    timer_ = 0;
}

void RoomClient::onTimer(std::uint64_t generation) {
    if (generation != timerGeneration_) return;
    timer_ = 0;
    if (disconnecting_) {
        Log::info("room: no answer to disconnect; closing");
        goDown(RoomDisconnectCause::ClientRequest);
    } else if (phase_ != Phase::Down && phase_ != Phase::Master) {
        Log::error("room: the service did not answer within " +
                   std::to_string(options_.answerTimeout.count()) + " ms; closing");
        goDown(RoomDisconnectCause::ConnectFailed);
    }
}

// Ends the connection for whatever reason. All state is reset before the listener is called, so it
// may call connect() or reconnectAndRejoin() from inside disconnected; code added after that call
// would see the new connection's state. lastRoomName_ and identity_ are kept for a rejoin.
void RoomClient::goDown(RoomDisconnectCause cause) {
    cancelTimer();
    socket_.reset(); // may run inside this socket's own handler: it keeps what it needs alive
    phase_ = Phase::Down;
    inLobby_ = false;
    leaving_ = false;
    disconnecting_ = false;
    pendingRejoin_ = false;
    room_.reset();
    Log::info(std::string("room: disconnected (") + roomDisconnectCauseName(cause) + ")");
    if (listener_) listener_->disconnected(cause);
}

// --- callbacks from the service ---------------------------------------------------------------

void RoomClient::onCallback(const Json& message) {
    if (phase_ == Phase::Down) return;
    const Json* cbField = message.is_object() ? stringField(message, "cb") : nullptr;
    if (!cbField) {
        Log::error("room: callback without a text \"cb\" ignored");
        return;
    }
    const std::string& cb = cbField->get_ref<const std::string&>();
    // Names and texts from the service reach log lines by their start only.
    auto unexpected = [&cb](const char* why) {
        Log::error("room: \"" + JsonReader::cut(cb) + "\" ignored: " + why);
    };

    if (cb == "connected") {
        // The phases advance strictly in order, so an early or repeated message is logged and
        // changes nothing: "connectedToMaster" during Greeting is dropped and the wait for
        // "connected" goes on.
        if (phase_ != Phase::Greeting) return unexpected("not expected now");
        phase_ = Phase::Connected;
        if (listener_) listener_->connected();
    } else if (cb == "connectedToMaster") {
        if (phase_ != Phase::Connected) return unexpected("not expected now");
        phase_ = Phase::Master;
        cancelTimer();
        if (disconnecting_) return;
        // Cleared before sending, so one request gives one rejoin and a later connection does not
        // repeat it.
        const bool rejoin = pendingRejoin_;
        pendingRejoin_ = false;
        if (rejoin) sendRejoin(); // before the listener, so a lobby join it makes goes after
        if (listener_) listener_->connectedToMaster();
    } else if (cb == "disconnected") {
        const Json* cause = stringField(message, "cause");
        std::optional<RoomDisconnectCause> known =
            cause ? causeFromName(cause->get<std::string>()) : std::nullopt;
        if (!known) Log::error("room: \"disconnected\" with an unknown cause");
        // A missing or unknown cause still ends the connection, reported as ServerDisconnect.
        goDown(known.value_or(RoomDisconnectCause::ServerDisconnect));
    } else if (cb == "error") {
        const Json* op = stringField(message, "op");
        const Json* text = stringField(message, "message");
        if (!op || !text) return unexpected("needs text \"op\" and \"message\"");
        Log::error("room: the service refused '" + JsonReader::cut(op->get_ref<const std::string&>()) +
                   "': " + JsonReader::cut(text->get_ref<const std::string&>(), 200));
        const std::string& name = op->get_ref<const std::string&>();
        if (name == "connect" && phase_ == Phase::Greeting) {
            // A refused greeting leaves a connection that can do nothing: end it now, not at the timeout.
            if (listener_) listener_->error(name, text->get<std::string>());
            // Checked again because the listener has just run: if it called disconnect(),
            // disconnecting_ is set and the cause becomes ClientRequest.
            if (phase_ == Phase::Greeting)
                goDown(disconnecting_ ? RoomDisconnectCause::ClientRequest
                                      : RoomDisconnectCause::ConnectFailed);
            return;
        }
        if (name == "leave" && leaving_) {
            // The service holds this client in no room (it only refuses a leave for that).
            room_.reset();
            leaving_ = false;
        }
        if (listener_) listener_->error(name, text->get<std::string>());
    } else if (phase_ != Phase::Master) {
        // The branches above also apply in earlier phases; those below need Master, so a
        // "joinedRoom" that comes too early does not set a room.
        unexpected("not connected to master yet");
    } else if (cb == "joinedLobby") {
        inLobby_ = true;
        if (listener_) listener_->joinedLobby();
    } else if (cb == "joinRandomFailed" || cb == "createRoomFailed" || cb == "rejoinFailed") {
        const Json* text = stringField(message, "message");
        if (!text) return unexpected("needs a text \"message\"");
        Log::info("room: " + cb + ": " + JsonReader::cut(text->get_ref<const std::string&>(), 200));
        if (!listener_) return;
        // A failure changes no state here: the connection stays in Master and lastRoomName_ is
        // kept, so a rejoin may be tried again.
        if (cb == "joinRandomFailed")
            listener_->joinRandomFailed(text->get<std::string>());
        else if (cb == "createRoomFailed")
            listener_->createRoomFailed(text->get<std::string>());
        else
            listener_->rejoinFailed(text->get<std::string>());
    } else if (cb == "roomCreated" || cb == "joinedRoom") {
        handleRoom(cb, message, cb == "roomCreated");
    } else if (cb == "leftRoom") {
        if (!room_) return unexpected("not in a room");
        room_.reset();
        leaving_ = false;
        if (listener_) listener_->leftRoom();
    } else if (cb == "playerEntered") {
        handlePlayerEntered(message);
    } else if (cb == "playerLeft") {
        handlePlayerLeft(message);
    } else if (cb == "playerReturned") {
        handlePlayerReturned(message);
    } else if (cb == "event") {
        handleEvent(message);
    } else {
        Log::error("room: unknown callback ignored");
    }
}

void RoomClient::handleRoom(const std::string& cb, const Json& message, bool created) {
    const auto it = message.find("room");
    std::string why = "no \"room\"";
    std::optional<RoomInfo> room = it != message.end() ? RoomInfo::fromJson(*it, why) : std::nullopt;
    if (!room) {
        Log::error("room: \"" + JsonReader::cut(cb) + "\" ignored: " + why);
        return;
    }
    // Creating reports the room but does not enter it: room_ is set by the "joinedRoom" message,
    // and room operations depend on that.
    if (created) {
        if (listener_) listener_->createdRoom(*room);
        return;
    }
    // Replaces whatever room was held before; the name is also kept outside room_ so that it
    // outlives a disconnect.
    room_ = std::move(*room);
    leaving_ = false;
    lastRoomName_ = room_->name;
    Log::info("room: joined room with " + std::to_string(room_->playerCount()) + " player(s)");
    if (listener_) listener_->joinedRoom(*room_);
}

void RoomClient::handlePlayerEntered(const Json& message) {
    if (!room_) {
        Log::error("room: \"playerEntered\" ignored: not in a room");
        return;
    }
    const auto it = message.find("actor");
    std::string why = "no \"actor\"";
    std::optional<RoomActor> actor = it != message.end() ? roomActorFromJson(*it, why) : std::nullopt;
    if (!actor) {
        Log::error("room: \"playerEntered\" ignored: " + why);
        return;
    }
    // Actor numbers must stay unique in the list, since handlePlayerLeft() erases by number. A
    // player who was kept as inactive comes back through "playerReturned", not here.
    if (room_->actor(actor->actorNr)) {
        Log::error("room: \"playerEntered\" ignored: actor " + std::to_string(actor->actorNr) +
                   " is already in the room");
        return;
    }
    room_->actors.push_back(*actor);
    if (listener_) listener_->playerEntered(*actor);
}

void RoomClient::handlePlayerLeft(const Json& message) {
    const auto nr = intField(message, "actorNr", 1, std::numeric_limits<int>::max());
    const auto inactive = message.find("inactive");
    const auto userId = message.find("userId");
    if (!room_ || !nr || inactive == message.end() || !inactive->is_boolean() ||
        (userId != message.end() && !userId->is_string())) {
        Log::error("room: \"playerLeft\" ignored: not in a room, or no \"actorNr\" and boolean \"inactive\"");
        return;
    }
    RoomActor* actor = room_->actor(*nr);
    // This client's own departure is handled by "leftRoom"; removing its entry here would leave
    // room_ without its own player.
    if (!actor || *nr == room_->myActorNr) {
        Log::error("room: \"playerLeft\" ignored: actor " + std::to_string(*nr) +
                   " is not another player of the room");
        return;
    }
    const bool keep = inactive->get<bool>();
    // Copied first because erasing from the list would leave actor pointing at a removed or
    // shifted element. The copy is inactive in both cases, and keep tells the listener whether the
    // entry stays: with inactive true, actor 3 remains listed as inactive; with false it is gone.
    RoomActor left = *actor;
    left.active = false;
    if (keep) {
        actor->active = false;
    } else {
        std::erase_if(room_->actors, [n = *nr](const RoomActor& a) { return a.actorNr == n; });
    }
    if (listener_) listener_->playerLeft(left, keep);
}

void RoomClient::handlePlayerReturned(const Json& message) {
    const auto nr = intField(message, "actorNr", 1, std::numeric_limits<int>::max());
    // Null covers three cases: no room, a bad number and an unknown actor. A non-null actor
    // implies that nr is set, so the next check can read it.
    RoomActor* actor = room_ && nr ? room_->actor(*nr) : nullptr;
    if (!actor || *nr == room_->myActorNr) {
        Log::error("room: \"playerReturned\" ignored: not another player of the current room");
        return;
    }
    actor->active = true;
    if (listener_) listener_->playerReturned(*actor);
}

void RoomClient::handleEvent(const Json& message) {
    if (!room_) {
        // Can cross a leave on the wire; harmless.
        Log::info("room: event ignored: not in a room");
        return;
    }
    const auto code = intField(message, "code", 0, 255);
    const auto sender = intField(message, "sender", 1, std::numeric_limits<int>::max());
    if (!code || !sender) {
        Log::error("room: event ignored: needs \"code\" 0-255 and a positive \"sender\"");
        return;
    }
    // Players kept as inactive are still in the list, so their late events are accepted; events
    // under this client's own number are not.
    if (*sender == room_->myActorNr || !room_->actor(*sender)) {
        Log::error("room: event " + std::to_string(*code) +
                   " ignored: sender is not another player of the room");
        return;
    }
    // Stays at its default when there is no payload, the counterpart of raiseEvent() leaving out a
    // null one. A payload that is present but does not decode drops the whole event.
    RoomValue value;
    if (const auto it = message.find("payload"); it != message.end()) {
        std::string why;
        auto decoded = RoomValue::fromJson(*it, why);
        if (!decoded) {
            Log::error("room: event " + std::to_string(*code) + " ignored: payload " + why);
            return;
        }
        value = std::move(*decoded);
    }
    if (listener_) listener_->event(static_cast<std::uint8_t>(*code), value, *sender);
}

} // namespace platform
