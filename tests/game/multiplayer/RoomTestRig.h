#pragma once
// This process's room manager against the real dev server, with a raw room client in the same
// test as the other player. The managers live on the persistent scene, as in the game; every
// callback comes through the app's main-thread queue, which the rig drains.
#include "engine/app/Application.h"
#include "game/backend/ServerSettings.h"
#include "platform/log/LogCapture.h"
#include "platform/net/DevServerProcess.h"
#include "platform/net/HttpClient.h"
#include "platform/net/MainQueue.h"
#include "platform/net/RoomClient.h"
#include "platform/prefs/TestDir.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace game {
class GS;
class GlobalClass;
class SocketHandler;
class TabrixController;
class TabrixRoomManager;
} // namespace game

namespace roomtest {

/// What the other player's client saw, in order.
struct PeerLog : platform::RoomListener {
    struct Received {
        std::uint8_t code;
        platform::RoomValue value;
    };
    std::vector<std::string> calls;
    std::vector<Received> events;
    std::vector<std::pair<platform::RoomActor, bool>> left;

    void connectedToMaster() override { calls.push_back("connectedToMaster"); }
    void joinedLobby() override { calls.push_back("joinedLobby"); }
    void joinRandomFailed(const std::string&) override { calls.push_back("joinRandomFailed"); }
    void createdRoom(const platform::RoomInfo&) override { calls.push_back("createdRoom"); }
    void joinedRoom(const platform::RoomInfo&) override { calls.push_back("joinedRoom"); }
    void playerEntered(const platform::RoomActor&) override { calls.push_back("playerEntered"); }
    void playerLeft(const platform::RoomActor& a, bool inactive) override {
        calls.push_back(inactive ? "playerLeft inactive" : "playerLeft gone");
        left.emplace_back(a, inactive);
    }
    void playerReturned(const platform::RoomActor&) override { calls.push_back("playerReturned"); }
    void leftRoom() override { calls.push_back("leftRoom"); }
    void event(std::uint8_t code, const platform::RoomValue& value, int) override {
        calls.push_back("event " + std::to_string(code));
        events.push_back({code, value});
    }
    void disconnected(platform::RoomDisconnectCause) override { calls.push_back("disconnected"); }

    [[nodiscard]] int count(const std::string& call) const;
    [[nodiscard]] int eventCount(std::uint8_t code) const;
    [[nodiscard]] std::string names() const;
};

/// The six room properties of a game room, as the other player makes them.
[[nodiscard]] platform::RoomProperties gameRoomProps(int tableId, const std::string& pooltype = "8ballpool",
                                                     double boot = 100.0,
                                                     const std::string& level = "Bronze");
/// The five matched ones, as the other player searches with them.
[[nodiscard]] platform::RoomProperties matchProps(const std::string& pooltype = "8ballpool",
                                                  double boot = 100.0, const std::string& level = "Bronze");

class RoomTestRig {
  public:
    /// Starts the dev server (once per process) and points the room settings at it.
    RoomTestRig();
    ~RoomTestRig();
    RoomTestRig(const RoomTestRig&) = delete;
    RoomTestRig& operator=(const RoomTestRig&) = delete;

    /// False (with the reason in `error()`) when the server did not start.
    [[nodiscard]] bool ready() const;
    [[nodiscard]] std::string error() const;
    [[nodiscard]] tabrix::test::DevServerProcess& server();

    /// The app-wide managers on a persistent object of `app`, the player signed in as "Ann"
    /// ("u-ann"), an eight-ball cash table of tier "Bronze" at 100 chosen.
    void addManagers(engine::Application& app);
    /// Connects the backend socket to the dev server and waits until it is open.
    [[nodiscard]] bool connectBackend();
    /// The requests the backend recorded with code `en`, oldest first (their "data").
    [[nodiscard]] std::vector<nlohmann::json> backendRequests(const std::string& en);
    /// A room ticket for `userId`, as a login would give it.
    [[nodiscard]] std::string roomTicket(const std::string& userId);
    /// POST to a debug route of the dev server.
    bool devPost(const std::string& path, const nlohmann::json& body = nlohmann::json::object());
    /// GET /debug/rooms.
    [[nodiscard]] nlohmann::json rooms();

    /// The other player's client, connected and in the lobby as `userId`.
    platform::RoomClient& peer();
    [[nodiscard]] PeerLog& peerLog() { return peerLog_; }
    [[nodiscard]] bool connectPeer(const std::string& userId = "Peer");
    /// Ends the peer's client; call before the app goes away (it posts into the app's queue).
    void releasePeer() { peer_.reset(); }

    /// Connects this process's manager and waits for the lobby.
    [[nodiscard]] bool connectManager();
    /// The peer creates a game room, the manager searches and joins it, both see two players.
    [[nodiscard]] bool pairWithPeerAsOwner(int tableId = 123456789);

    /// Drains the main-thread queue (and, with `frames`, runs app frames) until `done` holds or
    /// `timeout` of real time passes.
    bool pump(const std::function<bool()>& done,
              std::chrono::milliseconds timeout = std::chrono::milliseconds(4000), bool frames = true);
    /// Runs frames (or drains only) for `duration` of real time.
    void settle(std::chrono::milliseconds duration, bool frames = true);

    game::TabrixRoomManager* room = nullptr;
    game::TabrixController* table = nullptr;
    game::GS* gs = nullptr;
    game::GlobalClass* global = nullptr;
    game::SocketHandler* socket = nullptr;
    engine::GameObject* managers = nullptr;
    tabrix_test::LogCapture log;

  private:
    tabrix::test::MainQueue httpQueue_;
    platform::HttpClient http_{httpQueue_.poster()};
    tabrix_test::TestDir dir_;
    game::ServerSettings savedSettings_;
    engine::Application* app_ = nullptr;
    std::unique_ptr<platform::RoomClient> peer_;
    PeerLog peerLog_;
};

} // namespace roomtest
