// The way back to a running match: rejoining the room after a reconnection, the app going to the
// background and back, and the player who stayed sharing the table with the one who came back.
#include "game/multiplayer/TabrixRoomManager.h"

#include "engine/app/Application.h"
#include "game/backend/NetworkCheck.h"
#include "game/backend/SocketHandler.h"
#include "game/multiplayer/RoomAccount.h"
#include "game/multiplayer/RoomMatch.h"
#include "platform/log/Log.h"
#include "platform/net/RoomClient.h"
#include "platform/net/RoomInfo.h"
#include "platform/prefs/SettingsStore.h"

namespace game {

namespace {

using platform::Log;

constexpr const char* kCheckAndReconnectRoom = "CheckAndReconnectRoom";
constexpr const char* kAppPause = "APP_PAUSE";

bool inMatchScene() {
    auto* app = engine::Application::currentOrNull();
    if (!app) return false;
    const std::string scene = app->scenes().activeSceneName();
    return scene == room_account::matchScene() || scene == "Chess";
}

} // namespace

void TabrixRoomManager::ReConnectPlaying(const std::string& tableId) {
    RoomRoomId = tableId;
    cancelInvoke(kCheckAndReconnectRoom);
    invokeRepeating(kCheckAndReconnectRoom, kRejoinFirstDelay, kRejoinPeriod,
                    [this] { CheckAndReconnectRoom(); });
}

void TabrixRoomManager::CheckAndReconnectRoom() {
    if (!NetworkCheck::IsInternetConnection()) return;
    cancelInvoke(kCheckAndReconnectRoom);
    // Only the backend socket went (or the app was paused): the room connection is still there.
    if (const platform::RoomInfo* r = currentRoom()) {
        OnJoinedRoom(*r);
        return;
    }
    // Without an earlier room (a fresh start) the table check after the reply tells the player.
    if (!client().reconnectAndRejoin()) Log::info("room: no earlier room to rejoin for table " + RoomRoomId);
}

void TabrixRoomManager::OnRejoinFailed(const std::string& message) {
    // The table check after the rejoin reply tells the player; the room is gone or forgot us.
    Log::info("room: the rejoin failed: " + message);
}

void TabrixRoomManager::onApplicationPause(bool paused) {
    if (!inMatchScene()) return;
    auto& settings = platform::SettingsStore::instance();
    if (paused) {
        settings.setString(kAppPause, "T");
        if (auto* socket = SocketHandler::Inst; socket && socket->IsConnected()) socket->CloseSocket();
        return;
    }
    // Back in the foreground: the next sign-in goes back to the table.
    settings.setString(kAppPause, "F");
}

void TabrixRoomManager::OpponentReturned() {
    if (!room_match::matchLoaded()) return;
    Log::info("room: the opponent is back at the table");
    shareWithReturned_ = true;
    turnsAtReturn_ = room_match::turnCount();
    // A shooter waiting on the returned watcher's rest report decides on its own table (at its
    // rest, if the shot still runs): the returned player replays nothing, so no report comes.
    if (isServer && dataSent && room_match::cueHit() && !WhenOpponentLeft) OnOpponentBallStoped();
}

void TabrixRoomManager::shareTableWithReturnedOpponent() {
    if (!shareWithReturned_ || !room_match::matchLoaded()) return;
    // A shot of this client under way, or its replay of the other's, ends first: its turn result
    // is what the returned player resumes on. A shot of the returned player that this client
    // never replayed went with its old match scene.
    const bool atRest = room_match::tableAtRest();
    if (isServer ? (dataSent || room_match::cueHit() || !atRest)
                 : (room_match::replayingOpponentShot() || !atRest))
        return;
    shareWithReturned_ = false;
    if (room_match::turnCount() == turnsAtReturn_) {
        const bool flag = room_match::cueBallInHand();
        const bool mine = isServer;
        const std::string me = room_account::ownId();
        const std::string other = room_account::opponentId();
        // The turn starts afresh on both sides, from this table.
        if (mine) {
            TellOponentSetMyTurn(flag);
            SetMyTurn(flag);
        } else {
            TellOponentSetYourTurn(flag);
            SetOpponentTurn(flag);
        }
        room_match::shareTable(mine ? me : other, "opponent back");
    }
    OnOpponentReturned.raise();
}

} // namespace game
