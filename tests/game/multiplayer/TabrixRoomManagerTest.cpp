// The room manager in the lobby against the dev room service: connection, finding or creating the
// table's room, the play request, hello and ready, the dropped connection and the clean-ups. The
// other player is a raw room client in the same test.
#include "game/multiplayer/RoomTestRig.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/account/GS.h"
#include "game/account/GlobalClass.h"
#include "game/account/LoadAssetBundle.h"
#include "game/account/Preloader.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketEventReceiver.h"
#include "game/backend/SocketHandler.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/RoomPlayingManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "platform/device/Reachability.h"
#include "platform/net/RoomInfo.h"

#include <gtest/gtest.h>

namespace roomtest {
namespace {

using namespace std::chrono_literals;
using game::TabrixRoomManager;
using platform::RoomValue;
using platform::RoomValueType;

// Stands in for the scene loader: the override only notes what was asked for, joined as bundle,
// slash, scene, so a match start shows up as "pool/Pool" and no scene is loaded in the test.
struct SpyBundles : game::LoadAssetBundle {
    std::vector<std::string> loads;
    void assetsLoadAfterBundle(const std::string& name, const std::string& scene) override {
        loads.push_back(name + "/" + scene);
    }
};

// Each test gets a fresh rig, application and set of managers. The manager under test plays as
// "u-ann" with the display name "Ann", while the rig's peer is a bare client that owns or joins
// rooms and logs what it is told. Most checks compare the manager's own state with that log or
// with the service's room list.
class RoomManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here ends SetUp and the test body is skipped, but TearDown still runs.
        // It then finds app empty, which reset accepts.
        ASSERT_TRUE(rig.ready()) << rig.error();
        app = std::make_unique<engine::Application>();
        // addScreen and addPopUp put their objects into the active scene, so a scene has to exist
        // before any test body runs.
        app->scenes().createEmptyScene("GameSelection");
        rig.addManagers(*app);
        room = rig.room;
    }
    void TearDown() override {
        // The peer goes first, while the application and its managers still exist. The rig itself
        // outlives both, since app is reset here and the rig is a member of the fixture.
        rig.releasePeer();
        app.reset();
    }

    // Creates an object in the active scene with just this one component. The pointer returned is
    // for use only; callers never delete it.
    template <class T> T* addScreen(const char* name) {
        return app->scenes().activeScene()->createObject(name)->addComponent<T>();
    }
    /// The shared pop-up with its texts and buttons, as the scenes lay it out.
    game::ErrorPopUp* addPopUp() {
        // Nothing here assigns the pop-up's Header, ErrorMsg, button or panel fields, yet a later
        // test reads them. The child names therefore matter and have to stay as the component
        // expects them.
        engine::GameObject* canvas = app->scenes().activeScene()->createObject("ErrorCanvas");
        engine::GameObject* box = canvas->createChild("ErrorPopUp");
        for (const char* part : {"Header", "ErrorMsg", "Txt_ErrorPanelMsg"})
            box->createChild(part)->addComponent<engine::Text>();
        box->createChild("Btn_Ok");
        box->createChild("Btn_Cancel");
        // Added last, when the children already exist, so the component can find them from its
        // first moment.
        return box->addComponent<game::ErrorPopUp>();
    }
    static std::string textOf(engine::GameObject* g) {
        auto* t = g ? g->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    /// Both clients leave their rooms and are seen out.
    void leaveBoth() {
        // Used at the end of a loop pass so that the next case starts with neither client seated.
        // The peer is asked to leave only if it is in a room, and the wait covers both sides
        // because leaving is confirmed later, not within the call.
        room->LeaveCurrentRoom();
        if (rig.peer().isInRoom()) rig.peer().leaveRoom();
        EXPECT_TRUE(rig.pump([&] { return !room->currentRoom() && !rig.peer().isInRoom(); }, 3000ms, false));
    }
    // Keeps the order of the properties. The result serves both as the list of keys a room
    // publishes to the lobby and as a value to compare with an expected order.
    static std::vector<std::string> keysOf(const platform::RoomProperties& props) {
        std::vector<std::string> keys;
        for (const auto& p : props)
            keys.push_back(p.first);
        return keys;
    }
    // Opens a room as the peer with every property published, so that a search can filter on all
    // of them. Seats and player time match what the manager's own rooms are checked for, 2 and
    // 120000. False means that the request was refused at once or that the peer was not seated
    // before the wait ran out.
    bool peerCreates(const platform::RoomProperties& props) {
        platform::RoomOptions o;
        o.maxPlayers = 2;
        o.playerTtl = 120000;
        return rig.peer().createRoom(props, keysOf(props), o) &&
               rig.pump([&] { return rig.peer().isInRoom(); });
    }

    // Declared before app and so destroyed after it, because members go in reverse order.
    RoomTestRig rig;
    std::unique_ptr<engine::Application> app;
    // A borrowed pointer taken from the rig in SetUp; it stays null if the rig was not ready.
    TabrixRoomManager* room = nullptr;
};

TEST_F(RoomManagerTest, ConnectsWhenTheNetworkIsThereReachesTheLobbyAndClosesTheAlert) {
    // The alert is put up before any connection exists, so that its disappearance at the end can
    // only come from reaching the lobby.
    game::ErrorPopUp* popup = addPopUp();
    popup->ShowErrorMsg("Alert", "You are disconnected from server...");
    platform::Reachability::setOverride(platform::NetworkReachability::None);
    // Registered under the method's own name, which is the key isInvoking looks up. The test never
    // cancels the repetition, so when it is gone later the manager has ended it itself.
    room->invokeRepeating("CheckConectionAndConnectToMaster", 0.1f, 0.1f,
                          [this] { room->CheckConectionAndConnectToMaster(); });
    // With a first call after 0.1 s and another 0.1 s later, 200 ms leaves room for the check to
    // run while the network is away. It must neither start connecting nor give up repeating.
    rig.settle(200ms);
    EXPECT_FALSE(room->isConnecting);
    EXPECT_TRUE(room->isInvoking("CheckConectionAndConnectToMaster"));

    platform::Reachability::setOverride(platform::NetworkReachability::Lan);
    ASSERT_TRUE(rig.pump([&] { return room->IsInLobby(); })) << rig.log.text();
    EXPECT_TRUE(room->isConnecting);
    EXPECT_TRUE(room->inMaster);
    EXPECT_TRUE(room->isConnectedToMaster);
    EXPECT_FALSE(room->isInvoking("CheckConectionAndConnectToMaster"));
    EXPECT_FALSE(popup->IsShown());

    // Connected already: another attempt changes nothing.
    const int errors = rig.log.errors();
    // The first argument is the account id and the second the display name; the identity checked
    // below is built from the name alone.
    room->ConectRoomServerUsingUserData("u-ann", "Ann");
    rig.settle(100ms);
    EXPECT_TRUE(room->IsConnectedToRoomService());
    EXPECT_EQ(rig.log.errors(), errors);

    // The service knows the player by display name; the login's room ticket goes as "Token".
    const platform::RoomIdentity id = TabrixRoomManager::AuthValues("Ann");
    EXPECT_EQ(id.userId, "Ann");
    EXPECT_EQ(id.authType, "custom");
    // Required before the comparison, so that the "Token" pair is checked against a ticket that is
    // really there.
    ASSERT_FALSE(rig.gs->_userData.RoomToken.empty());
    // This compares vectors of pairs, so the order counts as well: the name first, then the
    // ticket.
    EXPECT_EQ(id.authParams, (std::vector<std::pair<std::string, std::string>>{
                                 {"username", "Ann"}, {"Token", rig.gs->_userData.RoomToken}}));
    EXPECT_EQ(id.gameVersion, "0.1");
}

TEST_F(RoomManagerTest, TheRoomTicketOfTheLoginReplyLetsThePlayerInAndNothingElseDoes) {
    game::ErrorPopUp* popup = addPopUp();
    rig.managers->addComponent<game::SocketEventReceiver>();

    // Without a ticket the service refuses the player's name.
    rig.gs->_userData.RoomToken.clear();
    room->ConectRoomServerUsingUserData("u-ann", "Ann");
    // The refusal reaches the player through the shared pop-up, so the test waits for that. The
    // same pop-up must be closed again after the successful login further down.
    ASSERT_TRUE(rig.pump([&] { return popup->IsShown(); })) << rig.log.text();
    EXPECT_FALSE(room->IsConnectedToRoomService());

    // A mobile login: its "SP" reply carries the ticket, and the reply's own room connect uses it.
    ASSERT_TRUE(rig.devPost("/debug/config", {{"otp", "424242"}}));
    ASSERT_TRUE(rig.connectBackend()) << rig.log.text();
    auto* requests = game::SocketEventManager::Inst;
    rig.socket->SendData(requests->SendLogin("", "", "9876543210", "+91"));
    rig.socket->SendData(requests->SendLoginOTP("424242", "9876543210", "+91"));
    // The test makes no connect call after the login, so reaching the lobby proves that handling
    // the reply did it. The longer limit covers the login exchange and the room connection one
    // after the other.
    ASSERT_TRUE(rig.pump([&] { return room->IsInLobby(); }, 8000ms)) << rig.log.text();
    const std::string ticket = rig.gs->_userData.RoomToken;
    EXPECT_FALSE(ticket.empty());
    EXPECT_NE(rig.gs->_userData.Name, "Ann") << "the backend's name for the account";
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(rig.log.text().find(ticket), std::string::npos) << "the ticket is a secret";
    // Without this check the previous one could pass simply because nothing was logged. Finding
    // the field's name shows that the reply was written out while its value was kept back.
    EXPECT_NE(rig.log.text().find("roomToken"), std::string::npos) << "the reply was logged, masked";
}

TEST_F(RoomManagerTest, TheFirstSearcherCreatesTheTablesRoomAndOnlyTheSameTableMeetsIt) {
    auto* preloader = addScreen<game::Preloader>("Preloader");
    ASSERT_TRUE(rig.connectManager());
    ASSERT_TRUE(rig.connectPeer());
    // No room exists yet, so the search finds nothing and ends in a room of the manager's own. The
    // wait below covers both steps.
    room->StartRandomGame();
    EXPECT_EQ(preloader->preLoaderText(), "Loading...");
    ASSERT_TRUE(rig.pump([&] { return room->currentRoom() != nullptr; })) << rig.log.text();
    EXPECT_TRUE(room->IsRoomOwner);
    EXPECT_FALSE(room->IsfoundPlayer);

    const platform::RoomInfo& info = *room->currentRoom();
    // Compared in this order with the room's properties and with the keys visible in the lobby, so
    // the two lists must be equal: a property left out of the lobby list would fail here.
    const std::vector<std::string> keys = {"tbl",      "isAvailable", "tableId",
                                           "pooltype", "bootvalue",   "leveltype"};
    EXPECT_EQ(keysOf(info.props), keys);
    EXPECT_EQ(info.lobbyProps, keys);
    // Runs parallel to the keys above: entry i is the kind expected for key i. The boot value
    // travels as a Double and the table id as an Int, and a search from another client has to use
    // the same kinds to match.
    const RoomValueType types[] = {RoomValueType::Int,    RoomValueType::Bool,   RoomValueType::Int,
                                   RoomValueType::String, RoomValueType::Double, RoomValueType::String};
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(info.props[i].second.type(), types[i]) << keys[i];
    EXPECT_EQ(*info.property("tbl")->as<std::int32_t>(), 0);
    EXPECT_TRUE(*info.property("isAvailable")->as<bool>());
    const int tableId = *info.property("tableId")->as<std::int32_t>();
    // The id has nine digits. The lower bound may occur and the upper one may not: 100000000 and
    // 999999998 pass, 999999999 fails.
    EXPECT_GE(tableId, 100000000);
    EXPECT_LT(tableId, 999999999);
    EXPECT_EQ(*info.property("pooltype")->as<std::string>(), "8ballpool");
    EXPECT_EQ(*info.property("bootvalue")->as<double>(), 100.0);
    EXPECT_EQ(*info.property("leveltype")->as<std::string>(), "Bronze");

    const auto rooms = rig.rooms();
    // From here the service's own list is read rather than the manager's copy, which shows that
    // the options really arrived with the creation request.
    ASSERT_EQ(rooms.size(), 1u) << rooms.dump();
    EXPECT_EQ(rooms[0]["maxPlayers"], 2);
    EXPECT_EQ(rooms[0]["playerTtl"], 120000);
    EXPECT_EQ(rooms[0]["emptyRoomTtl"], 0);
    EXPECT_EQ(rooms[0]["visible"], true);
    EXPECT_EQ(rooms[0]["open"], true);
    EXPECT_EQ(rooms[0]["actors"][0]["userId"], "Ann");

    // The first three searches differ from the room in exactly one value, so each shows that this
    // value takes part in the match. The matching search must stay last: it seats the peer, and a
    // seated peer would satisfy the wait of any later case at once.
    struct Search {
        const char* what;
        const char* pooltype;
        double boot;
        const char* level;
        bool meets;
    } searches[] = {
        {"other pool type", "9ballpool", 100, "Bronze", false},
        {"other boot value", "8ballpool", 200, "Bronze", false},
        {"other tier", "8ballpool", 100, "Silver", false},
        {"same table", "8ballpool", 100, "Bronze", true},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.what);
        // Failures add up in the peer's log over the loop, so the count is taken before each
        // search and only a higher one is the answer to this search.
        const int failed = rig.peerLog().count("joinRandomFailed");
        ASSERT_TRUE(rig.peer().joinRandomRoom(matchProps(s.pooltype, s.boot, s.level)));
        // Either outcome ends the wait, so a search that is meant to fail does not have to run
        // into the time limit.
        ASSERT_TRUE(rig.pump(
            [&] { return rig.peer().isInRoom() || rig.peerLog().count("joinRandomFailed") > failed; }));
        EXPECT_EQ(rig.peer().isInRoom(), s.meets);
    }
    // The manager must learn of the newcomer too, not only the peer that joined.
    ASSERT_TRUE(rig.pump([&] { return room->currentRoom()->playerCount() == 2; }));
    // The peer sees the owner under its display name (user ids are published).
    EXPECT_EQ(rig.peer().room()->actors.at(0).userId, "Ann");
    EXPECT_EQ(*rig.peer().room()->property("tableId")->as<std::int32_t>(), tableId);
}

TEST_F(RoomManagerTest, JoiningSendsThePlayRequestAndARejoinGoesToTheReconnectionInstead) {
    ASSERT_TRUE(rig.connectBackend()) << rig.log.text();
    auto* rejoin = addScreen<game::ReConnectionHandler>("ReConnectionHandler");
    // The reconnection is seen by the match scene it loads.
    auto* bundles = addScreen<SpyBundles>("Bundles");
    ASSERT_TRUE(rig.connectManager());
    ASSERT_TRUE(rig.connectPeer());

    // The flag peerOwns decides who opens the room and so what the manager must become: a joiner
    // if the peer has one waiting, the owner if not. The rejoin flag goes into IsFromRJT and swaps
    // the play request for the reconnection.
    struct Case {
        const char* what;
        bool peerOwns;
        game::TabrixSelectionType selection;
        const char* pooltype;
        bool rejoin;
    } cases[] = {
        {"joins the peer's eight-ball room", true, game::TabrixSelectionType::EightBallPool, "8ballpool",
         false},
        {"joins the peer's nine-ball room", true, game::TabrixSelectionType::NineBallPool, "9ballpool",
         false},
        {"creates its own room", false, game::TabrixSelectionType::EightBallPool, "8ballpool", false},
        {"rejoin after a reconnection", true, game::TabrixSelectionType::EightBallPool, "8ballpool", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        room->ResetVariables();
        rig.table->_tabrixSelectionType = c.selection;
        rig.table->CurrentGameType = c.pooltype;
        rig.table->IsFromRJT = c.rejoin;
        rejoin->IsRJTManged = false;
        bundles->loads.clear();
        // A left-over turn event is queued before each search to tell the two paths apart: an
        // ordinary join must empty the list, while a rejoin must keep this one event.
        rig.gs->AddRemainingEvent(platform::Json{{"en", "TURNPASS"}, {"data", platform::Json::object()}});
        // The backend's record grows from case to case, so the test looks for one request more
        // than before: with 1 recorded already, the next ordinary case waits for exactly 2.
        const std::size_t sent = rig.backendRequests("PLAYPOOL").size();
        if (c.peerOwns) {
            ASSERT_TRUE(peerCreates(gameRoomProps(123456789, c.pooltype)));
        }

        room->StartRandomGame();
        ASSERT_TRUE(rig.pump([&] { return room->currentRoom() != nullptr; })) << rig.log.text();
        EXPECT_EQ(room->IsRoomOwner, !c.peerOwns);
        EXPECT_EQ(room->IsfoundPlayer, c.peerOwns); // the owner waits for the second player
        // Here the point is that no request is sent, and there is no signal to wait for. The test
        // lets some time pass and then checks that the count is unchanged and that the match scene
        // was asked for once.
        if (c.rejoin) {
            rig.settle(300ms, false);
            EXPECT_EQ(rig.backendRequests("PLAYPOOL").size(), sent);
            EXPECT_EQ(bundles->loads, std::vector<std::string>{"pool/Pool"});
            EXPECT_TRUE(rejoin->IsRJTManged);
            EXPECT_TRUE(room->inMaster);
            EXPECT_EQ(rig.gs->RemainingEventList.size(), 1u);
        } else {
            ASSERT_TRUE(
                rig.pump([&] { return rig.backendRequests("PLAYPOOL").size() == sent + 1; }, 4000ms, false));
            // The request carries the id as text although the room holds an integer. A joiner must
            // send the owner's id, here "123456789", and an owner the one its own room was created
            // with; otherwise the two players would name different tables to the backend.
            const std::string tableId =
                c.peerOwns ? "123456789"
                           : std::to_string(*room->currentRoom()->property("tableId")->as<std::int32_t>());
            EXPECT_EQ(rig.backendRequests("PLAYPOOL").back(), (nlohmann::json{{"uid", "u-ann"},
                                                                              {"bv", 100},
                                                                              {"tbid", tableId},
                                                                              {"leveltype", "Bronze"},
                                                                              {"pooltype", c.pooltype}}));
            EXPECT_TRUE(bundles->loads.empty());
            EXPECT_TRUE(rig.gs->RemainingEventList.empty());
        }
        // The rejoin path keeps its event on purpose, so the list is emptied here for every case
        // and each pass starts with only the event it queues itself.
        rig.gs->ClearRemainingEvents();
        leaveBoth();
    }
}

TEST_F(RoomManagerTest, ATableThatCannotBeSeatedIsRefusedWithOneLine) {
    ASSERT_TRUE(rig.connectBackend()) << rig.log.text();
    ASSERT_TRUE(rig.connectManager());
    ASSERT_TRUE(rig.connectPeer());

    // A fee with a fraction has no play request: no search at all.
    rig.table->CurrentPlaingBootValue = 100.5;
    // Taken after the connections are up, so that only the refused search counts. The fee of 100.5
    // must give exactly one more error.
    int errors = rig.log.errors();
    room->StartRandomGame();
    rig.settle(200ms, false);
    EXPECT_EQ(rig.log.errors(), errors + 1);
    EXPECT_EQ(room->currentRoom(), nullptr);
    EXPECT_TRUE(rig.rooms().empty());
    // A whole fee again, because the searches below must get as far as joining the peer's room.
    rig.table->CurrentPlaingBootValue = 100;

    // A matching room without a readable "tableId": left again, nothing sent, nothing owned.
    struct Case {
        // An empty optional means the property is missing altogether; a value means it is present
        // but of a kind that cannot be read as an integer. Both must be handled alike.
        const char* what;
        std::optional<RoomValue> tableId;
    } cases[] = {{"no tableId", std::nullopt}, {"tableId is a vector", RoomValue::makeVec3({1, 2, 3})}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::RoomProperties props = gameRoomProps(1);
        // The id is taken out and, if the case has one, a replacement is appended. Pool type, boot
        // value and tier stay as they were, so the search still finds this room and the problem
        // shows only after joining.
        std::erase_if(props, [](const auto& p) { return p.first == "tableId"; });
        if (c.tableId) props.emplace_back("tableId", *c.tableId);
        ASSERT_TRUE(peerCreates(props));
        // The peer stays in the room as witness. Its log tells a player who is gone from one who
        // is merely inactive, and a new "gone" entry means that the seat was given up.
        const int gone = rig.peerLog().count("playerLeft gone");
        errors = rig.log.errors();
        room->StartRandomGame();
        // Both sides have to agree: the peer has seen the player go and the manager no longer
        // holds a room. Waiting for one alone could let the checks below run too early.
        ASSERT_TRUE(
            rig.pump([&] { return rig.peerLog().count("playerLeft gone") > gone && !room->currentRoom(); },
                     4000ms, false))
            << rig.peerLog().names();
        EXPECT_EQ(rig.log.errors(), errors + 1);
        EXPECT_EQ(room->currentRoom(), nullptr);
        EXPECT_FALSE(room->IsfoundPlayer);
        EXPECT_TRUE(rig.backendRequests("PLAYPOOL").empty());
        // This also closes the peer's room, so the next case cannot find the unusable table of
        // this one.
        leaveBoth();
    }
}

TEST_F(RoomManagerTest, HelloAndReadyGoOncePerRoomInEitherRole) {
    ASSERT_TRUE(rig.connectManager());
    ASSERT_TRUE(rig.connectPeer());
    // The roles are covered separately because they reach a full room differently: the owner sits
    // waiting until the peer arrives, while the joiner finds the other player there at once.
    struct Case {
        const char* what;
        bool managerOwns;
        bool practice;
    } cases[] = {
        {"owner", true, false},
        {"joiner", false, false},
        {"joiner in practice: no ready", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        room->ResetVariables();
        // Together with the peer's log below, the record is emptied so that the counts in this
        // pass refer to one room only. Without that, "exactly one hello" would fail from the
        // second case on.
        room->SentEvents.clear();
        rig.peerLog().events.clear();
        rig.table->_gameMode = c.practice ? game::GameMode::Practice : game::GameMode::Cash;
        if (c.managerOwns) {
            room->StartRandomGame();
            ASSERT_TRUE(rig.pump([&] { return room->currentRoom() != nullptr; }));
            rig.settle(100ms); // alone in the room: nothing to greet yet
            EXPECT_TRUE(room->SentEvents.empty());
            // Only this arrival may set off the greeting; the record was still empty after the
            // wait alone.
            ASSERT_TRUE(rig.peer().joinRandomRoom(matchProps()));
        } else {
            ASSERT_TRUE(peerCreates(gameRoomProps(123456789)));
            room->StartRandomGame();
        }
        ASSERT_TRUE(rig.pump([&] { return rig.peerLog().eventCount(0) > 0; })) << rig.peerLog().names();
        // Gives a repeated greeting the time to arrive. Checking right after the first hello would
        // miss a sender that fires on every frame.
        rig.settle(300ms); // many more frames in the same room
        ASSERT_EQ(rig.peerLog().eventCount(0), 1);
        // The hello is code 0 and must be the very first event the peer receives, ahead of the
        // ready signal with code 1. Its payload is an array of account id and display name, in
        // that order.
        const auto& hello = *rig.peerLog().events.front().value.as<RoomValue::Array>();
        ASSERT_EQ(hello.size(), 2u);
        EXPECT_EQ(*hello[0].as<std::string>(), "u-ann");
        EXPECT_EQ(*hello[1].as<std::string>(), "Ann");
        // In practice the game still counts as started and the player as found; just the ready
        // signal and its flag stay away.
        EXPECT_EQ(rig.peerLog().eventCount(1), c.practice ? 0 : 1);
        EXPECT_TRUE(room->startedGame);
        EXPECT_TRUE(room->IsfoundPlayer);
        EXPECT_EQ(room->imReady, !c.practice);
        leaveBoth();
    }
}

TEST_F(RoomManagerTest, EverySenderRaisesItsCodeAndPayloadKindToThePeer) {
    ASSERT_TRUE(rig.pairWithPeerAsOwner());
    // A ready signal arriving late would add to the peer's events during the first case and upset
    // its check for exactly one new event.
    ASSERT_TRUE(rig.pump([&] { return rig.peerLog().eventCount(1) == 1; })); // hello and ready are through
    using engine::Quaternion;
    using engine::Vector3;
    // Fractions such as 0.5 and -0.25 are exact in binary, so the values can be compared for
    // equality after the trip through the service.
    const std::vector<Vector3> snapshot = {{1, 2, 3}, {0.5f, 0, -0.25f}, {0, 0, 0}};
    // An event without payload arrives as this empty value and is recorded as a JSON null.
    const RoomValue none;
    // Every sender is checked at two places: expected is what reaches the peer, recorded is the
    // JSON form kept in SentEvents. The name is the one in the record, which need not be the
    // method's: TellOpponentShotTaken is recorded as "ShotMyTurn".
    struct Case {
        std::uint8_t code;
        const char* name;
        std::function<void()> send;
        RoomValue expected;
        platform::Json recorded;
    } cases[] = {
        {2, "TellOponentSetMyTurn", [&] { room->TellOponentSetMyTurn(true); }, RoomValue::makeBool(true),
         true},
        {3, "TellOponentSetYourTurn", [&] { room->TellOponentSetYourTurn(false); },
         RoomValue::makeBool(false), false},
        {4, "TellOpponentForStickRotation",
         [&] {
             // A rotation of unit length, as 0.36 + 0.64 = 1. The four components must keep their
             // order in the payload and in the record.
             room->TellOpponentForStickRotation(Quaternion{0, 0.6f, 0, 0.8f});
         },
         RoomValue::makeQuat({0, 0.6f, 0, 0.8f}), platform::Json::array({0.0f, 0.6f, 0.0f, 0.8f})},
        {5, "TellOpponentUpdatedBallValues", [&] { room->TellOpponentUpdatedBallValues(snapshot); },
         RoomValue::makeArray({RoomValue::makeVec3({1, 2, 3}), RoomValue::makeVec3({0.5f, 0, -0.25f}),
                               RoomValue::makeVec3({0, 0, 0})}),
         platform::Json::array({platform::Json::array({1.0f, 2.0f, 3.0f}),
                                platform::Json::array({0.5f, 0.0f, -0.25f}),
                                platform::Json::array({0.0f, 0.0f, 0.0f})})},
        {7, "TellOpponentForBallDrag",
         [&] {
             room->TellOpponentForBallDrag({-6, 6, 1});
         },
         RoomValue::makeVec3({-6, 6, 1}), platform::Json::array({-6.0f, 6.0f, 1.0f})},
        {8, "TellOpponentForPullStick",
         [&] {
             // An event carries a single value, so several arguments are packed into one array,
             // the vector first and the number after it. The receiver has to unpack them by
             // position.
             room->TellOpponentForPullStick({0, -200, 0}, -200);
         },
         RoomValue::makeArray({RoomValue::makeVec3({0, -200, 0}), RoomValue::makeFloat(-200)}),
         platform::Json::array({platform::Json::array({0.0f, -200.0f, 0.0f}), -200.0f})},
        {9, "TellOpponentForPullTableStick",
         [&] {
             room->TellOpponentForPullTableStick({1, 2, 3}, {3, 2, 1}, 0.5f);
         },
         RoomValue::makeArray(
             {RoomValue::makeVec3({1, 2, 3}), RoomValue::makeVec3({3, 2, 1}), RoomValue::makeFloat(0.5f)}),
         platform::Json::array(
             {platform::Json::array({1.0f, 2.0f, 3.0f}), platform::Json::array({3.0f, 2.0f, 1.0f}), 0.5f})},
        {10, "TellOpponentBallStoped", [&] { room->TellOpponentBallStoped(); }, none, nullptr},
        {11, "ShotMyTurn", [&] { room->TellOpponentShotTaken(); }, none, nullptr},
        {12, "TellOpponentForBallDragEnd", [&] { room->TellOpponentForBallDragEnd(); }, none, nullptr},
        {13, "TellOpponentForBallDragBegin", [&] { room->TellOpponentForBallDragBegin(); }, none, nullptr},
        {14, "TellOpponentForMouseDownOnStick", [&] { room->TellOpponentForMouseDownOnStick(); }, none,
         nullptr},
        {15, "TellOpponentForDecideBall", [&] { room->TellOpponentForDecideBall(11); },
         RoomValue::makeInt(11), 11},
        {16, "TellOpponentForUpdatedStickPositionOnMouseUp",
         [&] { room->TellOpponentForUpdatedStickPositionOnMouseUp(); }, none, nullptr},
        {17, "TellOpponentToSetBallOnHand", [&] { room->TellOpponentToSetBallOnHand(); }, none, nullptr},
        {18, "TellOpponentForCueBallMoveble", [&] { room->TellOpponentForCueBallMoveble(); }, none, nullptr},
        {19, "TellOpponentThatIamInPlaying", [&] { room->TellOpponentThatIamInPlaying(); }, none, nullptr},
        {20, "TellOpponentForTimerAnim", [&] { room->TellOpponentForTimerAnim(12.5f); },
         RoomValue::makeFloat(12.5f), 12.5f},
        {21, "TellOpponentThatResumePlayingAfterReconnecting",
         [&] { room->TellOpponentThatResumePlayingAfterReconnecting(); }, none, nullptr},
        {22, "CheckOpponetStickPosAndUpdate", [&] { room->CheckOpponetStickPosAndUpdate(); }, none, nullptr},
        {23, "TellOpponentToSetBallOnBase", [&] { room->TellOpponentToSetBallOnBase(); }, none, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = rig.peerLog().events.size();
        c.send();
        // The wait ends at the first new event, and the check after it then demands exactly one,
        // so a sender that raises two at once is caught.
        ASSERT_TRUE(rig.pump([&] { return rig.peerLog().events.size() > before; }, 3000ms, false));
        ASSERT_EQ(rig.peerLog().events.size(), before + 1);
        // Converted to int because the test framework would print an 8-bit code as a character in
        // a failure message.
        EXPECT_EQ(int(rig.peerLog().events.back().code), int(c.code));
        EXPECT_TRUE(rig.peerLog().events.back().value == c.expected);
        // Looks the record up by code, and the lines after it read the newest entry, so both ways
        // into the record are covered.
        ASSERT_NE(room->lastEvent(c.code), nullptr);
        EXPECT_EQ(room->SentEvents.back().name, c.name);
        EXPECT_EQ(room->SentEvents.back().payload, c.recorded);
    }

    // The turn, snapshot and rest events belong to a cash match only.
    rig.table->_gameMode = game::GameMode::Practice;
    // The number of entries is noted after switching to practice; the five calls that follow must
    // leave it unchanged.
    const std::size_t recorded = room->SentEvents.size();
    room->TellOponentSetMyTurn(true);
    room->TellOponentSetYourTurn(true);
    room->TellOpponentUpdatedBallValues(snapshot);
    room->TellOpponentBallStoped();
    room->TellOpponentShotTaken();
    EXPECT_EQ(room->SentEvents.size(), recorded);

    // The record keeps the latest events only.
    for (std::size_t i = 0; i < game::TabrixRoomManager::kSentEventsKept + 40; ++i)
        room->TellOpponentThatIamInPlaying();
    // A different code comes last, to show which end is dropped. After 40 events more than the
    // limit, all entries from the table above are pushed out, so the oldest left is a 19 and the
    // newest is this 15. The match is still in practice mode, which shows that these two senders
    // do not depend on it.
    room->TellOpponentForDecideBall(9);
    EXPECT_EQ(room->SentEvents.size(), game::TabrixRoomManager::kSentEventsKept);
    EXPECT_EQ(room->SentEvents.back().code, 15);
    EXPECT_EQ(room->SentEvents.front().code, 19);
}

TEST_F(RoomManagerTest, ASearchWithoutAConnectionOnlyConnectsAndQuittingLeavesAndDisconnects) {
    room->StartRandomGame();
    EXPECT_TRUE(room->isConnecting);
    ASSERT_TRUE(rig.pump([&] { return room->IsInLobby(); }));
    // Leaves time for a search that might have been remembered and started late. None may follow,
    // on the client or at the service.
    rig.settle(200ms);
    EXPECT_EQ(room->currentRoom(), nullptr); // the player chooses the table again
    EXPECT_TRUE(rig.rooms().empty());

    ASSERT_TRUE(rig.connectPeer());
    room->StartRandomGame();
    ASSERT_TRUE(rig.pump([&] { return room->currentRoom() != nullptr; }));
    ASSERT_TRUE(rig.peer().joinRandomRoom(matchProps()));
    // Waits until the peer itself counts two players, since its log is what must report the
    // departure.
    ASSERT_TRUE(rig.pump([&] { return rig.peer().playerCount() == 2; }));
    app->quit();
    // Quitting leaves the player "inactive" in the room, not "gone", which differs from a
    // cancelled search. The connection to the service must be closed as well.
    EXPECT_TRUE(rig.pump(
        [&] { return rig.peerLog().count("playerLeft inactive") == 1 && !room->IsConnectedToRoomService(); },
        3000ms, false))
        << rig.peerLog().names();
}

TEST_F(RoomManagerTest, ADroppedConnectionAlertsAndClosesTheBackendSocketUntilTheMasterIsBack) {
    game::ErrorPopUp* popup = addPopUp();
    ASSERT_TRUE(rig.connectBackend()) << rig.log.text();
    ASSERT_TRUE(rig.connectManager());
    // Set to something other than empty, so that the check below proves the alert resets it.
    popup->PopUpType = "Exit";

    // The drop is made on the service's side and addresses the player by display name, the user id
    // known there.
    ASSERT_TRUE(rig.devPost("/debug/room-drop", {{"userId", "Ann"}}));
    ASSERT_TRUE(rig.pump([&] { return !room->inMaster; }, 4000ms, false));
    EXPECT_FALSE(room->isConnectedToMaster);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(textOf(popup->Header), "Alert");
    EXPECT_EQ(textOf(popup->ErrorMsg), "You are disconnected from server...");
    EXPECT_EQ(popup->PopUpType, "");
    // The buttons are hidden by scaling them to zero, so a check for inactive objects would not
    // notice it. The player gets no button to press while the connection is being restored.
    EXPECT_EQ(popup->Btn_Ok->transform().localScale(), engine::Vector3::zero());
    EXPECT_EQ(popup->Btn_Cancel->transform().localScale(), engine::Vector3::zero());
    ASSERT_NE(popup->Txt_ErrorPanelMsg, nullptr);
    EXPECT_EQ(popup->Txt_ErrorPanelMsg->text(), "Week Connection - Restoring Network...");
    // The healthy backend socket is closed as well, so that signing in again can decide the way back.
    EXPECT_TRUE(rig.pump([&] { return !rig.socket->IsConnected(); }, 3000ms, false));

    // Only the room connection is brought back here, and that alone must close the alert.
    ASSERT_TRUE(rig.connectManager());
    EXPECT_TRUE(room->isConnectedToMaster);
    EXPECT_FALSE(popup->IsShown());

    // Any cause counts, a disconnect asked for included.
    room->DisconnectFormRoomServer();
    ASSERT_TRUE(rig.pump([&] { return !room->inMaster; }, 4000ms, false));
    EXPECT_TRUE(popup->IsShown());
    EXPECT_FALSE(room->IsConnectedToRoomService());
}

TEST_F(RoomManagerTest, CancelledMatchmakingLeavesForGoodOnlyForAPoolTableAndForgetsTheSeats) {
    ASSERT_TRUE(rig.connectManager());
    ASSERT_TRUE(rig.connectPeer());
    struct Case {
        const char* what;
        game::TabrixSelectionType selection;
        bool leaves;
    } cases[] = {
        {"eight-ball", game::TabrixSelectionType::EightBallPool, true},
        {"another game", game::TabrixSelectionType::Snooker, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        room->ResetVariables();
        // Every case searches as eight-ball; the selection under test is set only just before the
        // clean-up, so it can affect nothing but the decision to leave.
        rig.table->_tabrixSelectionType = game::TabrixSelectionType::EightBallPool;
        room->StartRandomGame();
        ASSERT_TRUE(rig.pump([&] { return room->IsRoomOwner && room->currentRoom(); }));
        // Kept to show later that the next search made a new room and did not return to this one.
        const std::string firstRoom = room->currentRoom()->name;
        ASSERT_TRUE(rig.peer().joinRandomRoom(matchProps()));
        // Waits until the hello has gone out, so that the clean-up has a started game to undo and
        // the second greeting below means something.
        ASSERT_TRUE(rig.pump([&] { return rig.peerLog().eventCount(0) > 0 && room->startedGame; }));

        // Everything the clean-up should forget is first given a value that differs from its
        // cleared state; otherwise the checks after it would pass without any work being done.
        rig.table->isUserAlowed = rig.table->isOpponentAlowed = rig.table->isOpponentFind = true;
        rig.table->_PoolUsersData.resize(2);
        rig.table->_ChessUserData.resize(1);
        rig.gs->IsUserProfileLoadedOnMatchMaking = rig.gs->ISOpponentProfileLoadedOnMAtchMaking = true;
        rig.global->_opponentProfile = "https://example.invalid/p.png";
        rig.table->_tabrixSelectionType = c.selection;
        const int gone = rig.peerLog().count("playerLeft gone");
        room->ClearCurrentCreatedRoom();

        EXPECT_FALSE(rig.table->isUserAlowed || rig.table->isOpponentAlowed || rig.table->isOpponentFind);
        EXPECT_TRUE(rig.table->_PoolUsersData.empty());
        EXPECT_TRUE(rig.table->_ChessUserData.empty());
        EXPECT_FALSE(rig.gs->IsUserProfileLoadedOnMatchMaking ||
                     rig.gs->ISOpponentProfileLoadedOnMAtchMaking);
        EXPECT_TRUE(rig.global->_opponentProfile.empty());
        // The seats are forgotten for both selections, but leaving depends on the game: with
        // Snooker selected the manager must still own its room after some time has passed.
        if (!c.leaves) {
            rig.settle(200ms, false);
            EXPECT_TRUE(room->IsRoomOwner);
            EXPECT_NE(room->currentRoom(), nullptr);
            leaveBoth();
            continue;
        }
        // Removed at once, not kept as an inactive player.
        ASSERT_TRUE(
            rig.pump([&] { return rig.peerLog().count("playerLeft gone") > gone && !room->currentRoom(); },
                     3000ms, false));
        EXPECT_EQ(rig.peerLog().count("playerLeft inactive"), 0);
        EXPECT_FALSE(room->IsRoomOwner);
        EXPECT_EQ(room->currentRoom(), nullptr);
        EXPECT_FALSE(room->startedGame || room->imReady || room->isMyIdSharedWithOtherUser);
        auto rooms = rig.rooms();
        ASSERT_EQ(rooms.size(), 1u);
        // Only the peer is still seated, so the service has really freed the place.
        EXPECT_EQ(rooms[0]["actors"].size(), 1u);

        // The next search makes a room of its own once the old one is gone, and greets anew there.
        rig.peer().leaveRoom();
        // The new search must not start while the old room is still listed, because it matches the
        // same table and could be joined again.
        ASSERT_TRUE(rig.pump([&] { return rig.rooms().empty(); }, 3000ms, false));
        rig.table->_tabrixSelectionType = game::TabrixSelectionType::EightBallPool;
        room->StartRandomGame();
        ASSERT_TRUE(rig.pump([&] { return room->IsRoomOwner && room->currentRoom(); }));
        EXPECT_NE(room->currentRoom()->name, firstRoom);
        // The peer's log still holds the hello from the first room, so the test waits for one more
        // than that. It would not come if the clean-up had left the greeting marked as sent.
        const int hellos = rig.peerLog().eventCount(0);
        ASSERT_TRUE(rig.peer().joinRandomRoom(matchProps()));
        EXPECT_TRUE(rig.pump([&] { return rig.peerLog().eventCount(0) == hellos + 1; }));
        leaveBoth();
    }
}

TEST_F(RoomManagerTest, TheRoomDataIsClearedOnlyAfterACashMatch) {
    addScreen<game::RoomPlayingManager>("RoomPlayingManager");
    ASSERT_TRUE(rig.pairWithPeerAsOwner());
    // Practice has to come first: it must change nothing, so the same pairing is still there for
    // the cash pass, which leaves the room.
    for (const bool cash : {false, true}) {
        SCOPED_TRACE(cash ? "cash" : "practice");
        rig.table->_gameMode = cash ? game::GameMode::Cash : game::GameMode::Practice;
        // All flags are raised in both passes, so the practice pass can show that they stay and
        // the cash pass that they fall.
        room->isServer = room->dataSent = room->WhenOpponentLeft = room->UserLeftSend = true;
        room->IamInPlaying = room->OpponentInPlaying = room->opponentDisconnected = true;
        room->receivedUserName = "Peer";
        room->RoomRoomId = "t1";
        rig.table->isUserAlowed = rig.table->isOpponentAlowed = rig.table->isOpponentFind = true;
        game::RoomPlayingManager::Inst->opponentBallsStoped = true;
        rig.global->_opponentProfile = "p.png";
        // A sequence long enough to be still running at the checks. Its handle tells whether the
        // clean-up stopped it: it must go on after practice and be ended after a cash match.
        const engine::SequenceHandle notice =
            room->startSequence(room->ManageBallInHandInstruction(60), "notice");
        const int gone = rig.peerLog().count("playerLeft gone");

        room->ClearCurrentRoomData();
        if (!cash) {
            rig.settle(200ms, false);
            EXPECT_NE(room->currentRoom(), nullptr);
            EXPECT_TRUE(room->isServer && room->dataSent && rig.table->isUserAlowed);
            EXPECT_TRUE(app->scheduler().isRunning(notice.id));
            // Stopped by name here, because the clean-up left it alone and the cash pass starts
            // one under the same name.
            room->stopSequence("notice");
            continue;
        }
        // The seat must be given up, so the peer has to see the player as gone before the flags
        // are checked.
        ASSERT_TRUE(
            rig.pump([&] { return rig.peerLog().count("playerLeft gone") > gone && !room->currentRoom(); },
                     3000ms, false));
        EXPECT_FALSE(room->isServer || room->dataSent || room->WhenOpponentLeft || room->IamInPlaying ||
                     room->OpponentInPlaying || room->opponentDisconnected || room->IsRoomOwner ||
                     room->startedGame || room->imReady || room->IsfoundPlayer ||
                     room->isMyIdSharedWithOtherUser);
        EXPECT_TRUE(room->receivedUserName.empty() && room->RoomRoomId.empty());
        // These two outlive the match.
        EXPECT_TRUE(room->inMaster);
        EXPECT_TRUE(room->UserLeftSend);
        EXPECT_FALSE(rig.table->isUserAlowed || rig.table->isOpponentAlowed || rig.table->isOpponentFind);
        // The clean-up reaches beyond the room manager: the playing manager's flag, the table's
        // seat flags and the stored opponent profile are reset too.
        EXPECT_FALSE(game::RoomPlayingManager::Inst->opponentBallsStoped);
        EXPECT_TRUE(rig.global->_opponentProfile.empty());
        EXPECT_FALSE(app->scheduler().isRunning(notice.id));
    }
}

TEST_F(RoomManagerTest, TheStartSequenceWaitsAtMostOneFrameForBothReadySignals) {
    auto* bundles = addScreen<SpyBundles>("Bundles");
    for (const bool bothReady : {true, false}) {
        SCOPED_TRACE(bothReady ? "both ready" : "opponent not ready");
        bundles->loads.clear();
        // The flags are set by hand, so this test needs neither a connection nor a peer.
        room->imReady = true;
        room->isOpponentReady = bothReady;
        room->WaitAndStartGame();
        // With both signals present the scene is asked for within the call itself; with one
        // missing, nothing may be loaded yet.
        EXPECT_EQ(bundles->loads.size(), bothReady ? 1u : 0u);
        // Two frames are enough for the sequence to resume and finish. The match then starts even
        // though the opponent never reported ready, and the list must hold one load in both cases,
        // so the wait does not add a second.
        app->advance(1.0f / 60.0f);
        app->advance(1.0f / 60.0f);
        EXPECT_EQ(bundles->loads, std::vector<std::string>{"pool/Pool"});
        // The signals are used up by the start, so the next match has to collect them anew.
        EXPECT_FALSE(room->imReady || room->isOpponentReady);
    }
}

TEST_F(RoomManagerTest, TheRoomServiceAddressIsASettingForLoopbackOnly) {
    tabrix_test::TestDir dir;
    // An address is accepted only if all three conditions hold: the tier is Local, the scheme is
    // ws and the host is loopback, by number, by name or as IPv6. The refused rows with a loopback
    // host or the Local tier show that no single condition is enough.
    struct Case {
        const char* tier;
        const char* url;
        bool accepted;
    } cases[] = {
        {"Local", "ws://127.0.0.1:4100/room/", true},   {"Local", "ws://localhost:4100/room/", true},
        {"Local", "ws://[::1]:4100/room/", true},       {"Local", "ws://10.0.0.5:4100/room/", false},
        {"Local", "wss://127.0.0.1:4100/room/", false}, {"Local", "http://127.0.0.1:4100/room/", false},
        {"Dev", "ws://127.0.0.1:4100/room/", false},    {"Live", "wss://rooms.example.com/room/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tier) + " " + c.url);
        // Writes a settings file with the tier of the case as its only one and as the selected
        // one, so roomUrl can only give back the address under test.
        tabrix_test::writeFile(
            dir / "servers.json",
            std::string(R"({"serverType":")") + c.tier + R"(","tiers":{")" + c.tier +
                R"(":{"baseUrl":"https://api.example.com/","socketScheme":"wss","roomUrl":")" + c.url +
                R"("}}})");
        const int errors = rig.log.errors();
        const auto s = game::ServerSettings::load(dir / "servers.json");
        // A refused address becomes an empty string and costs one logged error; loading itself
        // still returns settings.
        EXPECT_EQ(s.roomUrl(), c.accepted ? c.url : "");
        EXPECT_EQ(rig.log.errors(), errors + (c.accepted ? 0 : 1));
    }
    // The file delivered with the game goes through the same loading, so its address has to meet
    // the rule above.
    const auto shipped = game::ServerSettings::load(game::ServerSettings::defaultFile());
    EXPECT_EQ(shipped.roomUrl(), "ws://127.0.0.1:3000/room/");

    // Without a usable address nothing is attempted.
    game::ServerSettings none = game::ServerSettings::current();
    // All three entries are emptied, so it does not matter which one the current settings would
    // pick.
    none.roomUrls = {"", "", ""};
    game::ServerSettings::setCurrent(none);
    const int errors = rig.log.errors();
    room->ConectRoomServerUsingUserData("u-ann", "Ann");
    EXPECT_FALSE(room->isConnecting);
    // The attempt ends with one error before it counts as connecting, so a later call is not taken
    // for a second try during a running one.
    EXPECT_EQ(rig.log.errors(), errors + 1);
}

} // namespace
} // namespace roomtest
