/*
 * Plays a two-player match inside one test process: the game's own managers on one side, a raw
 * room client on the other, both talking to a local dev server that all rigs share. The
 * constructor points the global settings at that server and the destructor puts them back.
 * addManagers has to come next, because it stores the app whose queue and frames the rest relies
 * on. The connect and pair methods start an operation and then pump until its callbacks have
 * changed the state they wait for, returning false at the first step that fails.
 */
#include "game/multiplayer/RoomTestRig.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/account/GS.h"
#include "game/account/GlobalClass.h"
#include "game/backend/GamesConfig.h"
#include "game/backend/NetworkCheck.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketHandler.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "platform/device/Reachability.h"
#include "platform/net/NetTestSupport.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/SettingsStore.h"

#include <algorithm>
#include <thread>

namespace roomtest {

using namespace std::chrono_literals;
using platform::RoomValue;

// Matches the whole string, so "playerLeft gone" and "playerLeft inactive" are counted apart.
int PeerLog::count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

int PeerLog::eventCount(std::uint8_t code) const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [code](const Received& r) { return r.code == code; }));
}

// Puts "; " after each entry, the last one too, so two calls read "joinedLobby; leftRoom; ".
std::string PeerLog::names() const {
    std::string s;
    for (const auto& c : calls)
        s += c + "; ";
    return s;
}

platform::RoomProperties gameRoomProps(int tableId, const std::string& pooltype, double boot,
                                       const std::string& level) {
    // The table id is the one property that matchProps lacks. Keep the other five the same in both
    // lists, or a search with matchProps no longer describes a room made with these.
    return {{"tbl", RoomValue::makeInt(0)},
            {"isAvailable", RoomValue::makeBool(true)},
            {"tableId", RoomValue::makeInt(tableId)},
            {"pooltype", RoomValue::makeString(pooltype)},
            {"bootvalue", RoomValue::makeDouble(boot)},
            {"leveltype", RoomValue::makeString(level)}};
}

platform::RoomProperties matchProps(const std::string& pooltype, double boot, const std::string& level) {
    return {{"tbl", RoomValue::makeInt(0)},
            {"isAvailable", RoomValue::makeBool(true)},
            {"pooltype", RoomValue::makeString(pooltype)},
            {"bootvalue", RoomValue::makeDouble(boot)},
            {"leveltype", RoomValue::makeString(level)}};
}

namespace {

// One dev server per test process; the rooms and records are reset for every case.
tabrix::test::DevServerProcess& sharedServer() {
    // A function static is built on the first call and lives until the process exits, so later
    // rigs get the same server and the same port or start error.
    static auto server = std::make_unique<tabrix::test::DevServerProcess>(
        "src/main.js", std::vector<std::string>{"--quiet", "--debug-tickets"});
    return *server;
}

} // namespace

// The settings are copied in the initializer list, before anything changes them, so the destructor
// has the right ones to restore even after the early return below.
RoomTestRig::RoomTestRig() : savedSettings_(game::ServerSettings::current()) {
    platform::Reachability::setOverride(platform::NetworkReachability::Lan);
    platform::SettingsStore::openDefault(dir_ / "settings.json");
    platform::CredentialStore::openDefault(dir_ / "credentials" / "credentials.json");
    if (!ready()) return;
    // Rooms left by an earlier case would otherwise still be on the shared server and could be
    // found by this one's search.
    devPost("/debug/reset");
    game::ServerSettings s = savedSettings_;
    s.serverType = game::ServerType::Local;
    s.connectionType = game::ConnectionType::WebSocket; // the socket address is set by the rig
    s.roomUrls[static_cast<int>(game::ServerType::Local)] =
        "ws://127.0.0.1:" + std::to_string(server().port()) + "/room/";
    game::ServerSettings::setCurrent(s);
}

// The peer is ended by hand because peerLog_ is declared after peer_ and so would be destroyed
// first, leaving the client with a dangling listener.
RoomTestRig::~RoomTestRig() {
    peer_.reset();
    game::ServerSettings::setCurrent(savedSettings_);
    platform::Reachability::setOverride(std::nullopt);
}

bool RoomTestRig::ready() const {
    return sharedServer().port() > 0;
}
std::string RoomTestRig::error() const {
    return sharedServer().error();
}
tabrix::test::DevServerProcess& RoomTestRig::server() {
    return sharedServer();
}

// The server must be running, as the room ticket is fetched from it here. The table choice at the
// end equals the defaults of gameRoomProps ("8ballpool", "Bronze", 100), which lets the manager's
// search fit the room the peer creates.
void RoomTestRig::addManagers(engine::Application& app) {
    app_ = &app;
    managers = app.scenes().persistentScene().createObject("Managers");
    gs = managers->addComponent<game::GS>();
    global = managers->addComponent<game::GlobalClass>();
    managers->addComponent<game::NetworkCheck>();
    managers->addComponent<game::GamesConfig>();
    socket = managers->addComponent<game::SocketHandler>();
    managers->addComponent<game::SocketEventManager>();
    table = managers->addComponent<game::TabrixController>();
    room = managers->addComponent<game::TabrixRoomManager>();
    gs->_userData.Id = "u-ann";
    gs->_userData.Name = "Ann";
    gs->_userData.RoomToken = roomTicket("Ann"); // as a login reply would hand it over
    table->_gameMode = game::GameMode::Cash;
    table->_tabrixSelectionType = game::TabrixSelectionType::EightBallPool;
    table->CurrentGameType = "8ballpool";
    table->PoolTableType = "Bronze";
    table->CurrentPlaingBootValue = 100;
}

// Needs addManagers first, since socket is null until then. The address is written before Create
// is called, and the wait is twice pump's default.
bool RoomTestRig::connectBackend() {
    game::GamesConfig::Inst->SocketServerURL =
        "ws://127.0.0.1:" + std::to_string(server().port()) + "/socket.io/?EIO=4&transport=websocket";
    socket->Create();
    return pump([&] { return socket->IsConnected(); }, 8000ms);
}

std::vector<nlohmann::json> RoomTestRig::backendRequests(const std::string& en) {
    std::vector<nlohmann::json> out;
    // The type check has to come before the comparison: indexing a const json needs the key to
    // exist, and a record without "en" stops at the first half. A match without "data" still adds
    // a null, so the size of the result equals the number of requests.
    for (const auto& r : tabrix::test::devRequests(httpQueue_, http_, server()))
        if (r.value("en", nlohmann::json()).is_string() && r["en"] == en)
            out.push_back(r["payload"].value("data", nlohmann::json()));
    return out;
}

std::string RoomTestRig::roomTicket(const std::string& userId) {
    return tabrix::test::roomTicket(httpQueue_, http_, server(), userId);
}

bool RoomTestRig::devPost(const std::string& path, const nlohmann::json& body) {
    const auto r = tabrix::test::devPost(httpQueue_, http_, server(), path, body);
    return !r.error && r.status == 200;
}

nlohmann::json RoomTestRig::rooms() {
    const auto r =
        tabrix::test::fetch(httpQueue_, http_, {"GET", server().baseUrl() + "/debug/rooms", {}, {}});
    // With exceptions switched off, a body that is not JSON gives a discarded value instead of
    // throwing.
    return nlohmann::json::parse(r.body, nullptr, false);
}

platform::RoomClient& RoomTestRig::peer() {
    // Created on first use, and again after releasePeer. The client's callbacks are posted to the
    // app's queue, so peerLog_ changes only while that queue is drained, and app_ must be set
    // before this.
    if (!peer_) {
        auto& queue = app_->mainThread();
        peer_ = std::make_unique<platform::RoomClient>(
            [&queue](std::function<void()> fn) { queue.post(std::move(fn)); });
        peer_->setListener(&peerLog_);
        (void)peer_->setAddress("127.0.0.1", server().port());
    }
    return *peer_;
}

bool RoomTestRig::connectPeer(const std::string& userId) {
    platform::RoomIdentity id;
    id.userId = userId;
    id.authParams = {{"username", userId}, {"Token", roomTicket(userId)}};
    id.gameVersion = "0.1";
    if (!peer().connect(id)) return false;
    if (!pump([&] { return peer().isInMaster(); })) return false;
    // The log keeps entries from earlier connects, so the wait is for one more than before: with
    // one "joinedLobby" already there, it ends at the second.
    const int lobbies = peerLog_.count("joinedLobby");
    return peer().joinLobby() && pump([&] { return peerLog_.count("joinedLobby") > lobbies; });
}

bool RoomTestRig::connectManager() {
    room->ConectRoomServerUsingUserData(gs->_userData.Id, gs->_userData.Name);
    // isConnecting is checked straight after the call, so an attempt that did not start fails at
    // once instead of using up the timeout.
    return room->isConnecting && pump([&] { return room->inMaster && room->IsConnectedToRoomService(); });
}

bool RoomTestRig::pairWithPeerAsOwner(int tableId) {
    // The order matters: the room must exist before the manager searches, or there is nothing for
    // it to join.
    if (!connectPeer() || !connectManager()) return false;
    platform::RoomOptions options;
    options.maxPlayers = 2;
    options.playerTtl = 120000;
    std::vector<std::string> keys;
    // Only the property names are used here, so the table id passed does not matter.
    for (const auto& p : gameRoomProps(0))
        keys.push_back(p.first);
    if (!peer().createRoom(gameRoomProps(tableId), keys, options)) return false;
    if (!pump([&] { return peer().isInRoom(); })) return false;
    room->StartRandomGame();
    // Both sides are waited for, because each learns of the join through its own callback.
    return pump([&] { return room->currentRoom() && peer().playerCount() == 2; });
}

bool RoomTestRig::pump(const std::function<bool()>& done, std::chrono::milliseconds timeout, bool frames) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so it is looked at once even with a zero
    // timeout.
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Each pass adds 1/60 s of game time but sleeps for only about a millisecond, so game time
        // can run well ahead of real time: 60 passes are one game second. Without frames, only
        // queued callbacks run.
        if (frames)
            app_->advance(1.0f / 60.0f);
        else
            app_->mainThread().drain();
        std::this_thread::sleep_for(1ms);
    }
}

void RoomTestRig::settle(std::chrono::milliseconds duration, bool frames) {
    // The condition never holds, so pump runs to its deadline and its false result means nothing
    // here.
    pump([] { return false; }, duration, frames);
}

} // namespace roomtest
