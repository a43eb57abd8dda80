#pragma once

#include "platform/net/IoThread.h"
#include "platform/net/MainThreadPoster.h"
#include "platform/net/RoomInfo.h"
#include "platform/net/RoomListener.h"
#include "platform/net/RoomOptions.h"
#include "platform/net/RoomValue.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class PostGate;
class SocketIoClient;

/// Who connects to the room service. `authParams` values are secrets: never logged.
struct RoomIdentity {
    std::string userId;                                          ///< 1 to 64 characters (code points)
    std::string authType = "custom";                             ///< the only type the service knows
    std::vector<std::pair<std::string, std::string>> authParams; ///< sent as an object, order kept
    std::string gameVersion;
};

/// Settings of the room client.
struct RoomClientOptions {
    /// From `connect` to "connectedToMaster", and from `disconnect` to the service's answer;
    /// past it the connection is dropped and reported.
    std::chrono::milliseconds answerTimeout{10000};
    std::size_t maxPacketBytes = 1024 * 1024; ///< a larger incoming packet closes the connection
};

/// Client of the room service (the wire of devserver/ROOM.md, Socket.IO path "/room/").
///
/// Use it from one thread, the one `post` delivers to; the listener is called there too. The
/// client does not reconnect by itself: a connection that ends is reported once through
/// `disconnected` and stays down until `connect` or `reconnectAndRejoin`.
/// Operations return false, with one log line, when they cannot be sent (not connected, not in a
/// room, bad arguments); the service's answers arrive later through the listener.
class RoomClient {
  public:
    using Json = nlohmann::ordered_json;

    /// Largest event payload the service takes, as JSON text.
    static constexpr std::size_t kMaxPayloadBytes = 256 * 1024;

    /// `io` may be shared with other clients; a private I/O thread is made when it is null.
    explicit RoomClient(PostFn post, std::shared_ptr<IoThread> io = nullptr, RoomClientOptions options = {});
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    /// Where callbacks go; not owned, may be null. Must outlive the client or be replaced first.
    void setListener(RoomListener* listener) noexcept { listener_ = listener; }

    /// Sets the service to ws://host:port/room/?EIO=4&transport=websocket.
    [[nodiscard]] bool setAddress(const std::string& host, int port);
    /// Sets the service from a full ws:// address. Used from the next connection on.
    [[nodiscard]] bool setUrl(const std::string& url);
    [[nodiscard]] const std::string& url() const noexcept { return url_; }

    /// Connects and authenticates; "connected" and then "connectedToMaster" follow. Skipped
    /// (false) while a connection is up or being made. The identity is kept for rejoins.
    bool connect(const RoomIdentity& identity);
    /// Joins the default lobby.
    bool joinLobby();
    /// Joins the first open, visible, not-full room whose lobby properties equal `expected`.
    bool joinRandomRoom(const RoomProperties& expected);
    /// Creates a room and joins it ("createdRoom" before "joinedRoom"). Every key of
    /// `lobbyProps` must be one of `props`; `name` empty lets the service pick one.
    bool createRoom(const RoomProperties& props, const std::vector<std::string>& lobbyProps,
                    const RoomOptions& options, const std::string& name = {});
    /// Sends an event to the other active players of the room; a null payload sends none.
    bool raiseEvent(std::uint8_t code, const RoomValue& payload = {});
    /// Changes how long this room keeps a dropped player (-1 forever, 0 not at all).
    bool setPlayerTtl(int ms);
    /// Leaves the room; "leftRoom" follows.
    bool leaveRoom();
    /// Rejoins the last room this client was in, connecting first (with the kept identity) when
    /// down. "joinedRoom" or "rejoinFailed" follows.
    bool reconnectAndRejoin();
    /// Ends the connection; "disconnected" (ClientRequest) follows once.
    bool disconnect();

    /// True while a connection is up or being made.
    [[nodiscard]] bool isConnecting() const noexcept { return phase_ != Phase::Down; }
    /// True from "connected" until the connection ends.
    [[nodiscard]] bool isConnected() const noexcept {
        return phase_ == Phase::Connected || phase_ == Phase::Master;
    }
    /// True from "connectedToMaster" until the connection ends.
    [[nodiscard]] bool isInMaster() const noexcept { return phase_ == Phase::Master; }
    [[nodiscard]] bool isInLobby() const noexcept { return inLobby_; }
    [[nodiscard]] bool isInRoom() const noexcept { return room_.has_value(); }
    /// The current room, or null.
    [[nodiscard]] const RoomInfo* room() const noexcept { return room_ ? &*room_ : nullptr; }
    /// Players of the current room, inactive ones included; 0 outside a room.
    [[nodiscard]] int playerCount() const noexcept { return room_ ? room_->playerCount() : 0; }
    /// The room `reconnectAndRejoin` goes back to ("" before the first join).
    [[nodiscard]] const std::string& lastRoomName() const noexcept { return lastRoomName_; }

  private:
    enum class Phase { Down, Opening, Greeting, Connected, Master };

    void startConnection();
    void onOpen();
    void onSocketError();
    void onSocketClose();
    void onCallback(const Json& message);
    void onTimer(std::uint64_t generation);
    void armTimer();
    void cancelTimer();
    void goDown(RoomDisconnectCause cause);
    void send(Json message);
    void sendRejoin();
    bool refuseUnlessMaster(const char* op) const;
    bool refuseUnlessInRoom(const char* op) const;

    void handleRoom(const std::string& cb, const Json& message, bool created);
    void handlePlayerEntered(const Json& message);
    void handlePlayerLeft(const Json& message);
    void handlePlayerReturned(const Json& message);
    void handleEvent(const Json& message);

    std::shared_ptr<PostGate> gate_; // closed first on destruction: nothing reaches the owner after
    std::shared_ptr<IoThread> io_;
    RoomClientOptions options_;
    std::unique_ptr<SocketIoClient> socket_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0); // timers check it before touching `this`
    RoomListener* listener_ = nullptr;
    std::string url_;

    Phase phase_ = Phase::Down;
    bool inLobby_ = false;
    bool leaving_ = false;
    bool disconnecting_ = false;
    bool pendingRejoin_ = false;
    std::optional<RoomInfo> room_;
    std::string lastRoomName_;
    std::optional<RoomIdentity> identity_;

    IoThread::TimerId timer_ = 0;
    std::uint64_t timerGeneration_ = 0;
};

} // namespace platform
