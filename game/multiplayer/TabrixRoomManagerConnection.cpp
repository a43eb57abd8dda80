// Connection to the room service, finding or creating the table's room, hello and ready, the
// start sequence, the opponent leaving, disconnection and the clean-ups.
#include "game/multiplayer/TabrixRoomManager.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/backend/NetworkCheck.h"
#include "game/backend/SendRequest.h"
#include "game/backend/ServerSettings.h"
#include "game/backend/SocketHandler.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/RoomAccount.h"
#include "game/multiplayer/RoomMatch.h"
#include "game/multiplayer/RoomPlayingManager.h"
#include "game/multiplayer/TabrixController.h"
#include "platform/json/FloatText.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"
#include "platform/net/RoomClient.h"
#include "platform/prefs/SettingsStore.h"

#include <cmath>
#include <limits>
#include <random>

using platform::FloatText;
using platform::JsonRead;

namespace game {

namespace {

using platform::Log;
using platform::RoomValue;

// A room property read as its text, quotes trimmed, as the backend values are read.
std::optional<std::string> propertyText(const RoomValue* v) {
    // Null means the room has no such property. It gives the same nullopt as an unlisted type, so
    // OnJoinedRoom can treat a missing and an unreadable property alike.
    if (!v) return std::nullopt;
    using T = platform::RoomValueType;
    switch (v->type()) {
    case T::String:
        return JsonRead::trimQuotes(*v->as<std::string>());
    case T::Int:
        return std::to_string(*v->as<std::int32_t>());
    case T::Long:
        return std::to_string(*v->as<std::int64_t>());
    case T::Double:
        // createGameRoom writes "bootvalue" as a double, so a fee of that type is turned to text
        // here and then parsed back to an integer in OnJoinedRoom.
        return FloatText::shortest(*v->as<double>());
    case T::Float:
        return FloatText::shortest(*v->as<float>());
    case T::Bool:
        return *v->as<bool>() ? "true" : "false";
    default:
        return std::nullopt;
    }
}

// The play request carries the fee as an integer; a fee with a fraction has no room to go to.
std::optional<int> wholeFee(double fee) {
    // The range test has to come before the cast, because converting a double outside the int
    // range is undefined. 50.0 passes and gives 50; 2.5 fails against its truncation 2.0;
    // 3000000000.0 is whole but above the int maximum of 2147483647. The last two, like NaN and
    // the infinities, give nullopt.
    if (!std::isfinite(fee) || fee != std::trunc(fee) || fee < std::numeric_limits<int>::min() ||
        fee > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(fee);
}

int drawTableId() {
    static std::mt19937 rng{std::random_device{}()};
    // The distribution includes both of its bounds while kTableIdEnd is exclusive, hence the minus
    // one. The generator is static, so it is seeded once and later draws continue the same
    // sequence.
    std::uniform_int_distribution<int> pick(TabrixRoomManager::kTableIdMin,
                                            TabrixRoomManager::kTableIdEnd - 1);
    return pick(rng);
}

// The filter for a random join. Its keys and value types mirror those createGameRoom writes, so
// the two must change together. "tableId" is left out because it is drawn for each room and a
// searching player cannot know it.
platform::RoomProperties expectedProperties(const TabrixController& tc) {
    return {{"tbl", RoomValue::makeInt(0)},
            {"isAvailable", RoomValue::makeBool(true)},
            {"pooltype", RoomValue::makeString(tc.CurrentGameType)},
            {"bootvalue", RoomValue::makeDouble(tc.CurrentPlaingBootValue)},
            {"leveltype", RoomValue::makeString(tc.PoolTableType)}};
}

void clearSeatFlags(TabrixController& tc) {
    tc.isUserAlowed = false;
    tc.isOpponentAlowed = false;
    tc.isOpponentFind = false;
}

} // namespace

// A null client_ counts as not connected, here and in the two queries below.
bool TabrixRoomManager::IsConnectedToRoomService() const {
    return client_ && client_->isInMaster();
}

bool TabrixRoomManager::IsInLobby() const {
    return client_ && client_->isInLobby();
}

// Null when there is no client or the client reports no room. CheckAndReconnectRoom takes a
// non-null result as the sign that the room connection survived.
const platform::RoomInfo* TabrixRoomManager::currentRoom() const {
    return client_ ? client_->room() : nullptr;
}

platform::RoomIdentity TabrixRoomManager::AuthValues(const std::string& userName) {
    platform::RoomIdentity id;
    // The user name, not the backend id, serves as the identity; ConectRoomServerUsingUserData
    // ignores its first argument for the same reason.
    id.userId = userName;
    id.authParams = {{"username", userName}, {"Token", room_account::roomToken()}};
    id.gameVersion = kGameVersion;
    return id;
}

// --- Connection and room ---------------------------------------------------------------------

void TabrixRoomManager::ConectRoomServerUsingUserData(const std::string& /*userId*/,
                                                      const std::string& userName) {
    platform::RoomClient& c = client();
    // Asks the client itself rather than the isConnecting member, and leaves an attempt already
    // under way alone, so repeated calls do not restart it.
    if (c.isConnecting()) return;
    const ServerSettings& settings = ServerSettings::current();
    const std::string& url = settings.roomUrl();
    if (url.empty() || !ServerSettings::isAcceptedRoomUrl(settings.serverType, url)) {
        Log::error("room: no usable room-service address for this server tier; not connecting");
        isConnecting = false;
        return;
    }
    // The address is set only when it differs from the client's current one. If the client refuses
    // it, no connection is tried.
    if (c.url() != url && !c.setUrl(url)) {
        isConnecting = false;
        return;
    }
    // Records only that an attempt was started. The connection itself is reported later, through
    // OnConnectedToMaster.
    isConnecting = c.connect(AuthValues(userName));
}

void TabrixRoomManager::CheckConectionAndConnectToMaster() {
    // Returning here skips the cancelInvoke below, so a repeating call under this name keeps
    // running until it finds the internet reachable.
    if (!NetworkCheck::IsInternetConnection()) return;
    ConectRoomServerUsingUserData(room_account::ownId(), room_account::ownName());
    cancelInvoke("CheckConectionAndConnectToMaster");
}

void TabrixRoomManager::StartRandomGame() {
    room_account::showLoading("Loading...");
    JoinRoomAndStartGame();
}

void TabrixRoomManager::JoinRoomAndStartGame() {
    auto* tc = TabrixController::Inst;
    if (!tc) {
        Log::error("room: no table chosen (no table controller); not searching");
        return;
    }
    // Checked before the search because OnJoinedRoom needs an integer fee for the play request; a
    // fractional fee would only lead into a room that has to be left again.
    if (!wholeFee(tc->CurrentPlaingBootValue)) {
        Log::error("room: the boot value is not a whole number; not searching");
        return;
    }
    platform::RoomClient& c = client();
    // Searching needs the master server. If no room can be joined, OnJoinRandomFailed carries on
    // by creating one.
    if (c.isInMaster()) {
        c.joinRandomRoom(expectedProperties(*tc));
        cancelInvoke("JoinRoomAndStartGame");
    } else {
        // The search is not repeated once connected: the player chooses the table again.
        ConectRoomServerUsingUserData(room_account::ownId(), room_account::ownName());
    }
}

void TabrixRoomManager::createGameRoom() {
    auto* tc = TabrixController::Inst;
    if (!tc) {
        Log::error("room: no table chosen (no table controller); no room created");
        return;
    }
    platform::RoomProperties props = {{"tbl", RoomValue::makeInt(0)},
                                      {"isAvailable", RoomValue::makeBool(true)},
                                      {"tableId", RoomValue::makeInt(drawTableId())},
                                      {"pooltype", RoomValue::makeString(tc->CurrentGameType)},
                                      {"bootvalue", RoomValue::makeDouble(tc->CurrentPlaingBootValue)},
                                      {"leveltype", RoomValue::makeString(tc->PoolTableType)}};
    // Each key in props is also published to the lobby, including all those expectedProperties
    // filters on. Building the list from props keeps the two in step when a key is added.
    std::vector<std::string> lobbyProps;
    for (const auto& p : props)
        lobbyProps.push_back(p.first);
    platform::RoomOptions options;
    options.maxPlayers = kMaxPlayers;
    options.playerTtl = kPlayerTtlMs;
    options.emptyRoomTtl = kEmptyRoomTtlMs;
    options.publishUserId = true;
    options.visible = true;
    options.open = true;
    client().createRoom(props, lobbyProps, options);
}

// helloAndReady runs its steps once and then latches them in isMyIdSharedWithOtherUser and
// startedGame. If these stayed true, the next room would get neither Hello nor Ready from this
// client.
void TabrixRoomManager::forgetRoomHandshake() {
    startedGame = false;
    imReady = false;
    isOpponentReady = false;
    IsfoundPlayer = false;
    isMyIdSharedWithOtherUser = false;
}

void TabrixRoomManager::LeaveCurrentRoom() {
    // The hello and ready belong to the room: the next room gets its own.
    forgetRoomHandshake();
    if (!client_ || !client_->isInRoom()) return;
    // The room was created with kPlayerTtlMs as the time a player may be away. It is set to zero
    // before leaving, while still in the room, so that a deliberate departure does not hold the
    // seat.
    client_->setPlayerTtl(0);
    client_->leaveRoom();
}

void TabrixRoomManager::ClearCurrentCreatedRoom() {
    // The room is left only for the two pool selections, but the seat flags and user data are
    // cleared for whichever selection the controller has, and the matchmaking profiles even
    // without a controller.
    auto* tc = TabrixController::Inst;
    if (tc && (tc->_tabrixSelectionType == TabrixSelectionType::EightBallPool ||
               tc->_tabrixSelectionType == TabrixSelectionType::NineBallPool)) {
        LeaveCurrentRoom();
        IsRoomOwner = false;
    }
    if (tc) {
        clearSeatFlags(*tc);
        tc->_ChessUserData.clear();
        tc->_PoolUsersData.clear();
    }
    room_account::clearMatchmakingProfiles();
}

void TabrixRoomManager::ClearCurrentRoomData() {
    // Outside cash mode this does nothing at all, so callers cannot count on it to reset a
    // practice table.
    if (TabrixController::currentMode() != GameMode::Cash) return;
    LeaveCurrentRoom();
    if (auto* tc = TabrixController::Inst) clearSeatFlags(*tc);
    // Also stops a pending waitAndStartGame, which could otherwise open the match scene after the
    // state below has been reset.
    stopAllSequences();
    room_match::resetMatch();
    ResetVariables();
    if (RoomPlayingManager::Inst) RoomPlayingManager::Inst->ResetVariables();
    room_account::clearMatchmakingProfiles();
}

void TabrixRoomManager::DisconnectFormRoomServer() {
    if (client_) client_->disconnect();
}

// inMaster is left alone because the connection can outlast the room, and both helloAndReady and
// dispatch depend on it; OnConnectedToMaster and OnDisconnected maintain it. Clearing isServer
// makes this client the watcher as far as dispatch is concerned.
void TabrixRoomManager::ResetVariables() {
    receivedUserId.clear();
    receivedUserName.clear();
    isMyIdSharedWithOtherUser = false;
    IsRoomOwner = false;
    startedGame = false;
    imReady = false;
    isOpponentReady = false;
    IsfoundPlayer = false;
    isServer = false;
    BallMovementArrayList.clear();
    dataSent = false;
    isConnectedToMaster = false;
    RoomRoomId.clear();
    IamInPlaying = false;
    OpponentInPlaying = false;
    isConnecting = false;
    opponentDisconnected = false;
    WhenOpponentLeft = false;
}

void TabrixRoomManager::WaitAndStartGame() {
    startSequence(waitAndStartGame(), "WaitAndStartGame");
}

engine::Sequence TabrixRoomManager::waitAndStartGame() {
    if (!(imReady && isOpponentReady)) co_await engine::NextFrame{};
    startGameScene();
    // Both ready flags are used up once the scene has been requested. StartGame and the opponent's
    // Ready event set them again.
    isOpponentReady = false;
    imReady = false;
}

void TabrixRoomManager::startGameScene() {
    if (room_account::openThroughBundle("pool", "Pool")) return;
    // Headless tools keep no bundle loader: the scene manager loads the match scene itself.
    if (auto* app = engine::Application::currentOrNull())
        app->scenes().loadScene("Pool");
    else
        Log::error("room: no bundle loader and no app; the match scene cannot start");
}

void TabrixRoomManager::StartGame() {
    // Practice has no opponent to tell. In the other modes imReady is this side's half of the
    // handshake, and the raised Ready sets isOpponentReady on the other client.
    if (TabrixController::currentMode() == GameMode::Practice) return;
    imReady = true;
    raise<RoomCode::Ready>();
}

// For a room's creator, the call that first sees two players sends Hello, sets IsfoundPlayer and
// falls through to the second block, which sends Ready. Further calls do nothing until
// forgetRoomHandshake or ResetVariables clears the latches. Hello comes first so that the opponent
// has the id and name before Ready.
void TabrixRoomManager::helloAndReady() {
    const int players = client_ ? client_->playerCount() : 0;
    if (players == 2 && inMaster && !isMyIdSharedWithOtherUser) {
        raise<RoomCode::Hello>(room_account::ownId(), room_account::ownName());
        IsfoundPlayer = true;
        isMyIdSharedWithOtherUser = true;
    }
    if (!startedGame && IsfoundPlayer) {
        startedGame = true;
        if (players >= 2) StartGame();
    }
}

// --- Service callbacks -----------------------------------------------------------------------

void TabrixRoomManager::OnConnectedToMaster() {
    // Takes down the notice that OnDisconnected put up, if it is still showing.
    if (ErrorPopUp::Inst) ErrorPopUp::Inst->CloseErrorPopUp();
    isConnectedToMaster = true;
    inMaster = true;
    client().joinLobby();
}

void TabrixRoomManager::OnJoinRandomFailed() {
    // The new room carries the same filter properties the failed search used, so another player's
    // search for the same table can match it.
    createGameRoom();
}

void TabrixRoomManager::OnCreateRoomFailed(const std::string& message) {
    // Nothing retries: the player chooses the table again.
    Log::info("room: the room could not be created: " + message);
}

void TabrixRoomManager::OnCreatedRoom() {
    // Has to be set before OnJoinedRoom runs for the same room, since that method reads it at its
    // end to tell the creator from a joiner.
    IsRoomOwner = true;
}

void TabrixRoomManager::OnJoinedRoom(const platform::RoomInfo& room) {
    const auto tableId = propertyText(room.property("tableId"));
    const auto bootText = propertyText(room.property("bootvalue"));
    const auto levelType = propertyText(room.property("leveltype"));
    auto* tc = TabrixController::Inst;
    // CheckAndReconnectRoom also calls this method directly when the room connection survived, so
    // a rejoin can arrive here without the service reporting a new join.
    if (tc && tc->IsFromRJT) {
        // A rejoin: the backend already seats this player; the reconnection takes over.
        if (auto* rc = ReConnectionHandler::Inst) {
            rc->IsRJTManged = true;
            rc->ManageReconnection();
        } else {
            Log::error("room: rejoined a room without a reconnection handler");
        }
    } else {
        const std::optional<int> fee = bootText ? JsonRead::parseInt(*bootText) : std::nullopt;
        const char* bad = !tableId     ? "\"tableId\" is missing or unreadable"
                          : !fee       ? "\"bootvalue\" is missing or not a whole number"
                          : !levelType ? "\"leveltype\" is missing or unreadable"
                                       : nullptr;
        // Once bad is null, all three optionals are known to hold values, which is what makes
        // dereferencing them for the play request valid.
        if (bad) {
            // No play request can be made for it, so the room would never be seated.
            Log::error(std::string("room: joined a room whose ") + bad + "; leaving it");
            LeaveCurrentRoom();
            return;
        }
        const TabrixSelectionType selection =
            tc ? tc->_tabrixSelectionType : static_cast<TabrixSelectionType>(0);
        // A new table: an absence seen in an earlier room (or of a player who gave this one up
        // before the table was complete) is not this match's.
        WhenOpponentLeft = false;
        opponentDisconnected = false;
        OpponentInPlaying = false;
        UserLeftSend = false;
        // At a table: a connection lost from here on comes back to it at the next sign-in.
        platform::SettingsStore::instance().setString("APP_PAUSE", "F");
        // Fee, table id and level come from the room's properties rather than the local
        // controller, so both players ask the backend for the same table.
        if (!SendRequest(&SocketEventManager::PLAYPOOL, *fee, *tableId, selection, *levelType))
            Log::error("room: joined a room but the backend connection is missing; no play request sent");
        room_account::clearRemainingEvents();
    }
    // A joiner takes the opponent as found on entry. The owner enters an empty room and learns of
    // the opponent in helloAndReady, when the count reaches two.
    if (!IsRoomOwner) IsfoundPlayer = true;
}

void TabrixRoomManager::OnPlayerLeftRoom(const platform::RoomActor& /*actor*/, bool /*inactive*/) {
    opponentDisconnected = true;
    WhenOpponentLeft = true;
    OpponentInPlaying = false;
    // UserLeftSend limits "WUL" to one per absence: a second leave callback sends nothing until
    // InPlaying from the opponent or a new table clears the flag.
    if (room_match::resultPending() && !UserLeftSend) {
        UserLeftSend = true;
        if (!SendRequest(&SocketEventManager::WUL))
            Log::error("room: the opponent left but the backend connection is missing; \"WUL\" not sent");
    }
    // Called for each departure, whether or not "WUL" went out. The argument is true when this
    // client is the watcher, meaning the player who left was the shooter.
    room_match::opponentDropped(!isServer);
}

void TabrixRoomManager::OnDisconnected(platform::RoomDisconnectCause /*cause*/) {
    // Cleared first, so dispatch drops events and helloAndReady sends no Hello from here on.
    inMaster = false;
    isConnectedToMaster = false;
    if (auto* popup = ErrorPopUp::Inst) {
        popup->ShowErrorMsg("Alert", "You are disconnected from server...");
        popup->PopUpType.clear();
        popup->SetBtnPosition(0);
        if (popup->Txt_ErrorPanelMsg)
            popup->Txt_ErrorPanelMsg->setText("Week Connection - Restoring Network...");
    }
    // The backend signs in again on its own; its login reply decides between rejoining and
    // reconnecting here.
    if (auto* socket = SocketHandler::Inst; socket && socket->IsConnected()) socket->CloseSocket();
}

} // namespace game
