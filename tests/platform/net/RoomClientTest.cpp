/*
 * Drives the room client over real sockets: two clients, usually ann on a_ and bob on b_, share
 * one dev server, and the last test uses a scripted service that sends broken callbacks. A call
 * such as createRoom returns whether the request was taken; the service's answer comes later as a
 * listener callback, which runs on the test thread while the queue is drained. Recorder keeps
 * these callbacks in order, so a test waits for a condition and then compares the record with the
 * client's state. The usual path is connect, joinLobby, then create or join a room; pair() takes
 * both players through it.
 */
#include "NetTestSupport.h"

#include "platform/log/LogCapture.h"
#include "platform/net/IoThread.h"
#include "platform/net/RoomClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace std::chrono_literals;
using platform::RoomActor;
using platform::RoomClient;
using platform::RoomDisconnectCause;
using platform::RoomInfo;
using platform::RoomProperties;
using platform::RoomValue;
using platform::RoomVec3;
using tabrix::test::DevServerProcess;
using tabrix::test::MainQueue;

// Records every callback in order, with what the game would read at that moment.
struct Recorder : platform::RoomListener {
    // Holds its own copy of the value, because the callback only passes a reference.
    struct Event {
        std::uint8_t code;
        RoomValue value;
        int sender;
    };
    std::vector<std::string> calls;
    std::vector<Event> events;
    std::vector<std::pair<RoomActor, bool>> left;
    std::vector<RoomDisconnectCause> causes;
    std::optional<RoomInfo> created;
    std::optional<RoomInfo> joined;
    std::string message;

    void connected() override { calls.push_back("connected"); }
    void connectedToMaster() override { calls.push_back("connectedToMaster"); }
    void joinedLobby() override { calls.push_back("joinedLobby"); }
    void joinRandomFailed(const std::string& m) override { note("joinRandomFailed", m); }
    void createRoomFailed(const std::string& m) override { note("createRoomFailed", m); }
    void rejoinFailed(const std::string& m) override { note("rejoinFailed", m); }
    void createdRoom(const RoomInfo& room) override {
        calls.push_back("createdRoom");
        created = room;
    }
    void joinedRoom(const RoomInfo& room) override {
        calls.push_back("joinedRoom");
        joined = room;
    }
    void playerEntered(const RoomActor& a) override {
        calls.push_back("playerEntered " + std::to_string(a.actorNr));
    }
    // One player can leave twice in the record: first " inactive" when the connection drops and
    // the seat is kept, then " gone" when the keep time runs out.
    void playerLeft(const RoomActor& a, bool inactive) override {
        calls.push_back("playerLeft " + std::to_string(a.actorNr) + (inactive ? " inactive" : " gone"));
        left.emplace_back(a, inactive);
    }
    void playerReturned(const RoomActor& a) override {
        calls.push_back("playerReturned " + std::to_string(a.actorNr));
    }
    void leftRoom() override { calls.push_back("leftRoom"); }
    void event(std::uint8_t code, const RoomValue& value, int sender) override {
        calls.push_back("event " + std::to_string(code));
        events.push_back({code, value, sender});
    }
    void disconnected(RoomDisconnectCause cause) override {
        calls.push_back(std::string("disconnected ") + platform::roomDisconnectCauseName(cause));
        causes.push_back(cause);
    }
    void error(const std::string& op, const std::string& m) override { note("error " + op, m); }

    // Only the latest message is kept, so check it before the next refusal overwrites it; count()
    // tells how many there were.
    void note(const std::string& call, const std::string& m) {
        calls.push_back(call);
        message = m;
    }
    // Compares whole entries, so the suffix has to be given: "playerReturned 2" finds that actor,
    // while "playerLeft 2" finds nothing because the entry goes on with " inactive" or " gone".
    [[nodiscard]] int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    [[nodiscard]] std::string names() const {
        std::string s;
        for (const auto& c : calls)
            s += c + "; ";
        return s;
    }
};

// The order of the entries matters, since tests compare a room's properties with this list entry
// by entry.
RoomProperties gameProps(int tableId, const std::string& pooltype = "8ballpool") {
    return {{"tbl", RoomValue::makeInt(0)},
            {"isAvailable", RoomValue::makeBool(true)},
            {"tableId", RoomValue::makeInt(tableId)},
            {"pooltype", RoomValue::makeString(pooltype)},
            {"bootvalue", RoomValue::makeDouble(100.0)},
            {"leveltype", RoomValue::makeString("Bronze")}};
}

// The properties of gameProps without tableId, so a random join matches a room whatever its table.
// The values that remain have to equal the room's: asking for "9ballpool" does not find an
// "8ballpool" room.
RoomProperties expectedProps(const std::string& pooltype = "8ballpool") {
    return {{"tbl", RoomValue::makeInt(0)},
            {"isAvailable", RoomValue::makeBool(true)},
            {"pooltype", RoomValue::makeString(pooltype)},
            {"bootvalue", RoomValue::makeDouble(100.0)},
            {"leveltype", RoomValue::makeString("Bronze")}};
}

// Keeps the order of the properties. Callers often pass gameProps(0), where the table number is
// irrelevant because only the keys are taken.
std::vector<std::string> keysOf(const RoomProperties& props) {
    std::vector<std::string> keys;
    for (const auto& p : props)
        keys.push_back(p.first);
    return keys;
}

// Two seats, and a dropped player is kept for 120000 ms, two minutes, which is far longer than the
// waits in these tests. A test that needs the player removed sets the time to 0 or caps it on the
// server.
platform::RoomOptions gameOptions() {
    platform::RoomOptions o;
    o.maxPlayers = 2;
    o.playerTtl = 120000;
    o.emptyRoomTtl = 0;
    return o;
}

// The default token is not a ticket, so the dev server refuses it as invalid authentication. It
// serves for connects that are meant to fail and for the scripted service, and its text is easy to
// search for in the log. Use ticketed() to get in.
platform::RoomIdentity identity(const std::string& userId, const std::string& token = "tok-SECRET-42") {
    platform::RoomIdentity id;
    id.userId = userId;
    id.authParams = {{"username", userId}, {"Token", token}};
    id.gameVersion = "0.1";
    return id;
}

// The payload kinds the game sends, by event code.
std::vector<std::pair<std::uint8_t, RoomValue>> gamePayloads() {
    // Most of these floats have no exact short decimal form, for example z = 1/3 at i = 2, so the
    // later comparison fails if a value loses precision on the way.
    RoomValue::Array balls;
    for (int i = 0; i < 48; ++i)
        balls.push_back(RoomValue::makeVec3({0.1f * i, -0.25f, 1.0f / (i + 1)}));
    // Listed in sending order, not by code; the receiver's events are compared with this list
    // index by index.
    return {
        {1, RoomValue()},
        {2, RoomValue::makeBool(true)},
        {15, RoomValue::makeInt(8)},
        {20, RoomValue::makeFloat(0.1f)},
        {0,
         RoomValue::makeArray({RoomValue::makeString("64f0c0ffee"), RoomValue::makeString("Player 4821")})},
        {7, RoomValue::makeVec3({-1.25f, 0.0f, 3.5f})},
        {4, RoomValue::makeQuat({0.0f, 0.70710677f, 0.0f, 0.70710677f})},
        {5, RoomValue::makeArray(std::move(balls))},
        {8, RoomValue::makeArray({RoomValue::makeVec3({0.0f, 0.0f, -0.3f}), RoomValue::makeFloat(0.75f)})},
        {3, RoomValue::makeBool(false)},
    };
}

class RoomClientTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // ticketed() depends on "--debug-tickets", which lets the server hand out room tickets on
        // request.
        server_ = new DevServerProcess("src/main.js", {"--quiet", "--debug-tickets"});
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        ASSERT_GT(server_->port(), 0) << server_->error();
        // Clears the rooms and switches of the previous test, as the server process is shared. It
        // runs before the clients exist, so they start against an empty service.
        ASSERT_FALSE(tabrix::test::devPost(queue_, http_, *server_, "/debug/reset").error);
        a_ = makeClient(ra_);
        b_ = makeClient(rb_);
    }

    // The client keeps a plain pointer to the recorder, so the recorder must outlive it: declare
    // the recorder first. The address check is an EXPECT because a fatal assertion cannot be used
    // in a function that returns a value.
    std::unique_ptr<RoomClient> makeClient(Recorder& recorder) {
        auto client = std::make_unique<RoomClient>(queue_.poster(), io_);
        client->setListener(&recorder);
        EXPECT_TRUE(client->setAddress("127.0.0.1", server_->port()));
        return client;
    }

    /// The identity with a ticket the service lets in, as a login would give it.
    platform::RoomIdentity ticketed(const std::string& userId) {
        // Each ticket is remembered so that holdsTicket() can look for it in the log later. The
        // request drains the shared queue while it waits, so callbacks of other clients may run
        // here.
        tickets_.push_back(tabrix::test::roomTicket(queue_, http_, *server_, userId));
        EXPECT_FALSE(tickets_.back().empty()) << "no ticket for " << userId;
        return identity(userId, tickets_.back());
    }
    /// Whether `text` holds a ticket handed out in this test.
    [[nodiscard]] bool holdsTicket(const std::string& text) const {
        // Empty tickets are skipped, since find() on an empty string succeeds in every text and
        // would report a leak that is not there.
        return std::any_of(tickets_.begin(), tickets_.end(), [&](const std::string& t) {
            return !t.empty() && text.find(t) != std::string::npos;
        });
    }

    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 3000ms) {
        return queue_.runUntil(done, timeout);
    }

    void connectToLobby(RoomClient& client, Recorder& r, const std::string& userId) {
        // Counting from the current number lets a recorder that already holds a "joinedLobby" be
        // used again; waiting for a count of 1 would then end at once.
        const int before = r.count("joinedLobby");
        ASSERT_TRUE(client.connect(ticketed(userId)));
        // A disconnect ends the wait too, so a refused login fails here with the recorded calls
        // instead of running into the timeout.
        ASSERT_TRUE(waitFor([&] { return client.isInMaster() || !r.causes.empty(); })) << r.names();
        ASSERT_TRUE(client.isInMaster()) << r.names();
        ASSERT_TRUE(client.joinLobby());
        ASSERT_TRUE(waitFor([&] { return r.count("joinedLobby") > before; })) << r.names();
    }

    // ann creates the game's room, bob joins it at random.
    void pair() {
        connectToLobby(*a_, ra_, "ann");
        connectToLobby(*b_, rb_, "bob");
        ASSERT_TRUE(a_->createRoom(gameProps(123456789), keysOf(gameProps(0)), gameOptions()));
        // ann must be in her room before bob asks for a random one, otherwise he gets "No match
        // found". This order also fixes the actor numbers the tests rely on: ann is 1 and bob is
        // 2.
        ASSERT_TRUE(waitFor([&] { return a_->isInRoom(); })) << ra_.names();
        ASSERT_TRUE(b_->joinRandomRoom(expectedProps()));
        // bob's own join and the news of it to ann travel on separate connections, so both sides
        // are awaited.
        ASSERT_TRUE(waitFor([&] { return b_->isInRoom() && a_->playerCount() == 2; }))
            << rb_.names() << ra_.names();
    }

    nlohmann::json debugRooms() {
        const auto r =
            tabrix::test::fetch(queue_, http_, {"GET", server_->baseUrl() + "/debug/rooms", {}, {}});
        // Exceptions are turned off, so a body that is not JSON gives a discarded value instead of
        // throwing.
        return nlohmann::json::parse(r.body, nullptr, false);
    }

    static DevServerProcess* server_;
    // Must come before http_, whose initializer takes a poster from it.
    MainQueue queue_;
    platform::HttpClient http_{queue_.poster()};
    std::shared_ptr<platform::IoThread> io_ = std::make_shared<platform::IoThread>();
    // Declared before the clients and therefore destroyed after them, so the listener pointers the
    // clients hold stay valid to the end.
    Recorder ra_, rb_;
    std::unique_ptr<RoomClient> a_, b_;
    std::vector<std::string> tickets_;
};

DevServerProcess* RoomClientTest::server_ = nullptr;

TEST_F(RoomClientTest, CreatesWithTheGamePropertiesAndAnotherJoinsByThem) {
    tabrix_test::LogCapture logs;
    connectToLobby(*a_, ra_, "ann");
    EXPECT_EQ(ra_.calls, (std::vector<std::string>{"connected", "connectedToMaster", "joinedLobby"}));
    EXPECT_TRUE(a_->isConnected());
    EXPECT_TRUE(a_->isInLobby());
    EXPECT_FALSE(a_->isInRoom());
    // Refused by the client itself, so it does not matter that this identity carries no ticket.
    EXPECT_FALSE(a_->connect(identity("ann"))) << "connect is skipped while connected";

    // Nothing to join yet.
    connectToLobby(*b_, rb_, "bob");
    // True only means that the request went out; that there is no room to join is reported through
    // joinRandomFailed.
    ASSERT_TRUE(b_->joinRandomRoom(expectedProps()));
    ASSERT_TRUE(waitFor([&] { return rb_.count("joinRandomFailed") == 1; })) << rb_.names();
    EXPECT_EQ(rb_.message, "No match found");

    ASSERT_TRUE(a_->createRoom(gameProps(123456789), keysOf(gameProps(0)), gameOptions()));
    ASSERT_TRUE(waitFor([&] { return a_->isInRoom(); })) << ra_.names();
    // The creator gets both callbacks, createdRoom before joinedRoom. Five calls are on record by
    // now, so stepping back two is within the list.
    const std::vector<std::string> tail(ra_.calls.end() - 2, ra_.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"createdRoom", "joinedRoom"}));
    ASSERT_TRUE(ra_.created);
    EXPECT_EQ(ra_.created->name, a_->room()->name);

    const RoomInfo& room = *a_->room();
    EXPECT_FALSE(room.name.empty());
    EXPECT_EQ(room.props, gameProps(123456789)) << "kinds, values and order read back as written";
    EXPECT_EQ(room.lobbyProps, keysOf(gameProps(0)));
    // The number is written as 100 without a fraction, so it is the "t" tag that keeps it a double
    // and not an int.
    EXPECT_EQ(room.property("bootvalue")->toJson().dump(), R"({"t":"double","v":100})");
    EXPECT_EQ(room.options, gameOptions());
    EXPECT_EQ(room.myActorNr, 1);
    EXPECT_EQ(a_->playerCount(), 1);
    EXPECT_EQ(a_->lastRoomName(), room.name);

    // A different game type does not match; the right one does.
    ASSERT_TRUE(b_->joinRandomRoom(expectedProps("9ballpool")));
    // The recorder already holds one failure from the empty lobby, so the second is awaited by its
    // count. A failed join leaves bob connected, and he can try again at once.
    ASSERT_TRUE(waitFor([&] { return rb_.count("joinRandomFailed") == 2; })) << rb_.names();
    ASSERT_TRUE(b_->joinRandomRoom(expectedProps()));
    ASSERT_TRUE(waitFor([&] { return b_->isInRoom() && a_->playerCount() == 2; }))
        << rb_.names() << ra_.names();
    EXPECT_EQ(rb_.count("createdRoom"), 0);
    EXPECT_EQ(b_->room()->name, room.name);
    EXPECT_EQ(b_->room()->myActorNr, 2);
    EXPECT_EQ(b_->playerCount(), 2);
    EXPECT_EQ(b_->room()->props, gameProps(123456789));
    EXPECT_EQ(b_->room()->actors, (std::vector<RoomActor>{{1, "ann", true}, {2, "bob", true}}));
    EXPECT_EQ(ra_.calls.back(), "playerEntered 2");
    EXPECT_EQ(a_->room()->actors.back(), (RoomActor{2, "bob", true}));

    // Asks the server for its own view, which shows that the keep times reached it and are not
    // just remembered by the client.
    const auto rooms = debugRooms();
    ASSERT_EQ(rooms.size(), 1u) << rooms.dump();
    EXPECT_EQ(rooms[0]["playerTtl"], 120000);
    EXPECT_EQ(rooms[0]["emptyRoomTtl"], 0);
    EXPECT_FALSE(holdsTicket(logs.text())) << "auth values never reach the log";
}

TEST_F(RoomClientTest, EventsGoBothWaysInOrderAndAreNotEchoed) {
    pair();
    const auto payloads = gamePayloads();
    // All events go out before the first is awaited, so this also checks that a burst keeps its
    // order.
    for (const auto& [code, value] : payloads)
        ASSERT_TRUE(a_->raiseEvent(code, value));
    ASSERT_TRUE(waitFor([&] { return rb_.events.size() == payloads.size(); })) << rb_.names();
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rb_.events[i].code, payloads[i].first);
        EXPECT_EQ(rb_.events[i].value, payloads[i].second);
        EXPECT_EQ(rb_.events[i].sender, 1);
    }

    // bob answers only after seeing ann's events, so an echo of hers would reach her first.
    ASSERT_TRUE(b_->raiseEvent(10));
    ASSERT_TRUE(b_->raiseEvent(19, RoomValue::makeFloat(2.5f)));
    // Waits for at least two but then demands exactly two, so an extra event that came in before
    // bob's answers fails the test instead of being overlooked.
    ASSERT_TRUE(waitFor([&] { return ra_.events.size() >= 2; })) << ra_.names();
    ASSERT_EQ(ra_.events.size(), 2u) << ra_.names();
    EXPECT_EQ(ra_.events[0].code, 10);
    // raiseEvent without a value arrives as a null value, not as a missing event.
    EXPECT_TRUE(ra_.events[0].value.isNull());
    EXPECT_EQ(ra_.events[0].sender, 2);
    EXPECT_EQ(ra_.events[1].code, 19);
    EXPECT_EQ(ra_.events[1].value, RoomValue::makeFloat(2.5f));
    EXPECT_EQ(rb_.events.size(), payloads.size()) << "bob's own events are not echoed";
}

TEST_F(RoomClientTest, LeavingWithNoKeepTimeRemovesThePlayer) {
    pair();
    // With the keep time at 0, leaving gives up the seat for good. The client's copy of the
    // options changes at once, which is why the next line can check it without draining the queue.
    ASSERT_TRUE(a_->setPlayerTtl(0));
    EXPECT_EQ(a_->room()->options.playerTtl, 0);
    ASSERT_TRUE(a_->leaveRoom());
    EXPECT_FALSE(a_->raiseEvent(2, RoomValue::makeBool(true))) << "nothing goes out once leaving";
    ASSERT_TRUE(waitFor([&] { return ra_.count("leftRoom") == 1 && rb_.left.size() == 1; }))
        << ra_.names() << rb_.names();
    EXPECT_FALSE(a_->isInRoom());
    EXPECT_EQ(a_->playerCount(), 0);
    // Leaving a room keeps the connection: the client is back on the master and needs no new
    // connect.
    EXPECT_TRUE(a_->isInMaster());
    EXPECT_EQ(rb_.left[0].first.actorNr, 1);
    EXPECT_EQ(rb_.left[0].first.userId, "ann");
    EXPECT_FALSE(rb_.left[0].second) << "removed for good, not inactive";
    EXPECT_EQ(b_->playerCount(), 1);

    // Gone for good: a rejoin is refused by the service.
    ASSERT_TRUE(a_->reconnectAndRejoin());
    ASSERT_TRUE(waitFor([&] { return ra_.count("rejoinFailed") == 1; })) << ra_.names();
    EXPECT_FALSE(a_->isInRoom());

    // A room closed under bob (a service reset) is forgotten once the service refuses his leave.
    ASSERT_FALSE(tabrix::test::devPost(queue_, http_, *server_, "/debug/reset").error);
    // The client still believes it is in the room, so the leave goes out. The refusal arrives as
    // "error leave", and the client must drop its room state all the same or bob would be stuck in
    // a room that no longer exists.
    ASSERT_TRUE(b_->leaveRoom());
    ASSERT_TRUE(waitFor([&] { return rb_.count("error leave") == 1; })) << rb_.names();
    EXPECT_FALSE(b_->isInRoom());
    EXPECT_TRUE(b_->isInMaster());
}

TEST_F(RoomClientTest, DroppedPlayerRejoinsWithinTheKeepTimeWithoutReplay) {
    pair();
    const std::string roomName = a_->room()->name;
    // The server cuts bob's room connection without a leave, which is how a lost network looks to
    // both sides.
    ASSERT_FALSE(
        tabrix::test::devPost(queue_, http_, *server_, "/debug/room-drop", {{"userId", "bob"}}).error);
    ASSERT_TRUE(waitFor([&] { return !rb_.causes.empty() && ra_.left.size() == 1; }))
        << rb_.names() << ra_.names();
    EXPECT_EQ(rb_.causes, std::vector<RoomDisconnectCause>{RoomDisconnectCause::ConnectionLost});
    EXPECT_FALSE(b_->isConnecting()) << "a broken room connection stays down";
    EXPECT_FALSE(b_->isInRoom());
    EXPECT_EQ(b_->lastRoomName(), roomName);
    EXPECT_FALSE(b_->raiseEvent(5)) << "not connected";
    EXPECT_TRUE(ra_.left[0].second) << "kept inactive";
    EXPECT_EQ(a_->playerCount(), 2) << "an inactive player still counts";
    EXPECT_FALSE(a_->room()->actor(2)->active);

    ASSERT_TRUE(a_->raiseEvent(7, RoomValue::makeVec3({1.0f, 2.0f, 3.0f}))); // while bob is away

    // Cleared so that the comparison below covers the return alone. It shows no "joinedLobby": a
    // rejoin goes from the master straight into the room.
    rb_.calls.clear();
    ASSERT_TRUE(b_->reconnectAndRejoin());
    ASSERT_TRUE(waitFor([&] { return b_->isInRoom() && ra_.count("playerReturned 2") == 1; }))
        << rb_.names() << ra_.names();
    EXPECT_EQ(rb_.calls, (std::vector<std::string>{"connected", "connectedToMaster", "joinedRoom"}));
    EXPECT_EQ(b_->room()->name, roomName);
    EXPECT_EQ(b_->room()->myActorNr, 2);
    EXPECT_TRUE(a_->room()->actor(2)->active);

    // Serves as a marker. Events arrive in order, so if the one raised while bob was away were
    // replayed, it would come before code 21 and make the count two.
    ASSERT_TRUE(a_->raiseEvent(21));
    ASSERT_TRUE(waitFor([&] { return !rb_.events.empty(); })) << rb_.names();
    ASSERT_EQ(rb_.events.size(), 1u);
    EXPECT_EQ(rb_.events[0].code, 21) << "the event raised while away is not replayed";
    EXPECT_EQ(rb_.causes.size(), 1u);
}

TEST_F(RoomClientTest, RejoinAfterTheKeepTimeFails) {
    // Set before the room is made. The client still asks for 120000, but the server caps it at 300
    // ms, so the seat expires within the normal wait.
    ASSERT_FALSE(
        tabrix::test::devPost(queue_, http_, *server_, "/debug/config", {{"roomPlayerTtlCap", 300}}).error);
    pair();
    ASSERT_FALSE(
        tabrix::test::devPost(queue_, http_, *server_, "/debug/room-drop", {{"userId", "bob"}}).error);
    // Both entries are about bob: inactive when his connection drops, then gone about 300 ms
    // later.
    ASSERT_TRUE(waitFor([&] { return ra_.left.size() == 2; })) << ra_.names();
    EXPECT_TRUE(ra_.left[0].second);
    EXPECT_FALSE(ra_.left[1].second) << "removed when the keep time ran out";
    EXPECT_EQ(a_->playerCount(), 1);

    // The connection itself succeeds and only the rejoin is refused, so bob ends on the master,
    // free to join another room.
    ASSERT_TRUE(b_->reconnectAndRejoin());
    ASSERT_TRUE(waitFor([&] { return rb_.count("rejoinFailed") == 1; })) << rb_.names();
    EXPECT_FALSE(b_->isInRoom());
    EXPECT_TRUE(b_->isInMaster());
    EXPECT_EQ(ra_.count("playerReturned 2"), 0);
}

TEST_F(RoomClientTest, DisconnectIsReportedOnceAndTheClientConnectsAgain) {
    pair();
    ASSERT_TRUE(a_->disconnect());
    // The second call is refused although the first has not been reported yet, which keeps the
    // listener from hearing of one disconnect twice.
    EXPECT_FALSE(a_->disconnect()) << "already on its way";
    EXPECT_FALSE(a_->raiseEvent(1));
    ASSERT_TRUE(waitFor([&] { return !ra_.causes.empty() && rb_.left.size() == 1; }))
        << ra_.names() << rb_.names();
    queue_.runFor(100ms); // the service closing the socket must not be reported again
    EXPECT_EQ(ra_.causes, std::vector<RoomDisconnectCause>{RoomDisconnectCause::ClientRequest});
    EXPECT_FALSE(a_->isConnecting());
    EXPECT_FALSE(a_->isInRoom());
    EXPECT_TRUE(rb_.left[0].second) << "a disconnect without leave keeps the player";

    // Straight back in, to the same room.
    ASSERT_TRUE(a_->reconnectAndRejoin());
    ASSERT_TRUE(waitFor([&] { return a_->isInRoom() && rb_.count("playerReturned 1") == 1; }))
        << ra_.names() << rb_.names();
    EXPECT_EQ(a_->room()->myActorNr, 1);

    // A disconnect before the socket is even open ends at once.
    Recorder rc;
    auto c = makeClient(rc);
    // The queue is not drained between this connect and the disconnect, so news of an open socket
    // cannot have been delivered yet and the client is still connecting.
    ASSERT_TRUE(c->connect(ticketed("cyd")));
    EXPECT_TRUE(c->isConnecting());
    ASSERT_TRUE(c->disconnect());
    // Checked without draining the queue: in this state the listener is called from inside
    // disconnect(). The 100 ms afterwards would show a late "connected" or a second report.
    EXPECT_EQ(rc.causes, std::vector<RoomDisconnectCause>{RoomDisconnectCause::ClientRequest});
    queue_.runFor(100ms);
    EXPECT_EQ(rc.calls, std::vector<std::string>{"disconnected ClientRequest"});
}

TEST_F(RoomClientTest, SameUserElsewhereTakesOver) {
    pair();
    // Without bob's ticket nobody takes his place.
    Recorder ri;
    auto impostor = makeClient(ri);
    // Uses the default token in place of a ticket, so only the user id is right.
    ASSERT_TRUE(impostor->connect(identity("bob")));
    ASSERT_TRUE(waitFor([&] { return !ri.causes.empty(); })) << ri.names();
    EXPECT_EQ(ri.causes, std::vector<RoomDisconnectCause>{RoomDisconnectCause::InvalidAuthentication});
    EXPECT_FALSE(impostor->isConnecting());
    // Gives a wrongful takeover time to reach bob and ann before the checks that nothing happened
    // to them.
    queue_.runFor(100ms);
    EXPECT_TRUE(rb_.causes.empty()) << rb_.names();
    EXPECT_TRUE(b_->isInRoom());
    EXPECT_TRUE(ra_.left.empty()) << ra_.names();

    Recorder rc;
    auto c = makeClient(rc);
    // With a real ticket the newer connection wins: the old client is closed as TakenOver, and
    // bob's seat stays in the room as inactive.
    connectToLobby(*c, rc, "bob");
    ASSERT_TRUE(waitFor([&] { return !rb_.causes.empty() && ra_.left.size() == 1; }))
        << rb_.names() << ra_.names();
    EXPECT_EQ(rb_.causes, std::vector<RoomDisconnectCause>{RoomDisconnectCause::TakenOver});
    EXPECT_TRUE(ra_.left[0].second);
    // The room to return to is remembered by each client object, not by user, so this one has
    // nothing to rejoin even though bob's seat is still kept.
    EXPECT_FALSE(c->reconnectAndRejoin()) << "this instance never joined a room";
}

TEST_F(RoomClientTest, RefusesWhatCannotBeSentWithOneLogLine) {
    tabrix_test::LogCapture logs;
    // Counts only lines with the room client's marker, so log output from elsewhere does not
    // disturb the totals.
    auto roomLines = [&] {
        const auto lines = logs.lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find(" room: ") != std::string::npos; });
    };
    // Expects false and exactly one new line, so a silent refusal fails as much as a repeated
    // message. The queue is not drained in between, which means the client must decide by itself,
    // without asking the service.
    auto refusedOnce = [&](const char* what, const std::function<bool()>& op) {
        SCOPED_TRACE(what);
        const auto before = roomLines();
        EXPECT_FALSE(op());
        EXPECT_EQ(roomLines(), before + 1) << logs.text();
    };

    // Not connected.
    refusedOnce("lobby", [&] { return a_->joinLobby(); });
    refusedOnce("random", [&] { return a_->joinRandomRoom(expectedProps()); });
    refusedOnce("create", [&] { return a_->createRoom(gameProps(1), {}, gameOptions()); });
    refusedOnce("raise", [&] { return a_->raiseEvent(23); });
    refusedOnce("ttl", [&] { return a_->setPlayerTtl(0); });
    refusedOnce("leave", [&] { return a_->leaveRoom(); });
    refusedOnce("rejoin", [&] { return a_->reconnectAndRejoin(); });
    refusedOnce("disconnect", [&] { return a_->disconnect(); });

    // A bad identity.
    auto badId = [&](auto change) {
        auto id = identity("ann");
        change(id);
        return a_->connect(id);
    };
    refusedOnce("empty user", [&] { return badId([](auto& id) { id.userId.clear(); }); });
    refusedOnce("long user", [&] { return badId([](auto& id) { id.userId = std::string(65, 'u'); }); });
    refusedOnce("not UTF-8", [&] { return badId([](auto& id) { id.userId = "ann\xFF"; }); });
    refusedOnce("auth type", [&] { return badId([](auto& id) { id.authType = "oauth"; }); });
    // identity() already holds a "Token", so the added entry makes the key appear twice.
    refusedOnce("repeated param", [&] {
        return badId([](auto& id) { id.authParams.push_back({"Token", "x"}); });
    });
    EXPECT_FALSE(a_->isConnecting());
    {
        // The limit counts characters: 65 times 'u' was refused above, while this name has as many
        // bytes and must be let in.
        const std::string longest = std::string(63, 'u') + "\xC3\xA9"; // 64 characters in 65 bytes
        ASSERT_TRUE(a_->connect(ticketed(longest)));
        ASSERT_TRUE(waitFor([&] { return a_->isInMaster(); })) << ra_.names();
    }
    refusedOnce("connect twice", [&] { return a_->connect(identity("ann")); });

    // Connected, outside a room: the game's practice raise of event 23 lands here.
    refusedOnce("raise outside a room", [&] { return a_->raiseEvent(23); });
    refusedOnce("ttl outside a room", [&] { return a_->setPlayerTtl(0); });
    refusedOnce("leave outside a room", [&] { return a_->leaveRoom(); });

    // Bad room arguments.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The same scheme for room options: everything is valid except the one field that is changed.
    auto badOptions = [&](auto change) {
        auto o = gameOptions();
        change(o);
        return a_->createRoom(gameProps(1), keysOf(gameProps(1)), o);
    };
    refusedOnce("no players", [&] { return badOptions([](auto& o) { o.maxPlayers = 0; }); });
    refusedOnce("17 players", [&] { return badOptions([](auto& o) { o.maxPlayers = 17; }); });
    refusedOnce("ttl -2", [&] { return badOptions([](auto& o) { o.playerTtl = -2; }); });
    refusedOnce("empty ttl -1", [&] { return badOptions([](auto& o) { o.emptyRoomTtl = -1; }); });
    refusedOnce("repeated key", [&] {
        auto props = gameProps(1);
        props.push_back({"tbl", RoomValue::makeInt(1)});
        return a_->createRoom(props, {}, gameOptions());
    });
    refusedOnce("empty key", [&] {
        return a_->createRoom({{"", RoomValue::makeInt(1)}}, {}, gameOptions());
    });
    // Lobby keys have to name properties of the room; "tbl" does and "nope" does not, and one bad
    // key is enough to refuse the call.
    refusedOnce("lobby key not a property", [&] {
        return a_->createRoom(gameProps(1), {"tbl", "nope"}, gameOptions());
    });
    refusedOnce("NaN property", [&] {
        return a_->createRoom({{"f", RoomValue::makeFloat(nan)}}, {}, gameOptions());
    });
    refusedOnce("long name",
                [&] { return a_->createRoom(gameProps(1), {}, gameOptions(), std::string(65, 'r')); });
    // One past the largest long that is accepted. Expected properties are checked like those of a
    // new room, before anything is sent.
    refusedOnce("bad expected", [&] {
        return a_->joinRandomRoom({{"x", RoomValue::makeLong(RoomValue::kMaxLong + 1)}});
    });

    // In a room: payloads the service would refuse do not go out.
    ASSERT_TRUE(a_->createRoom(gameProps(1), keysOf(gameProps(1)), gameOptions(), "table-1"));
    ASSERT_TRUE(waitFor([&] { return a_->isInRoom(); })) << ra_.names();
    EXPECT_EQ(a_->room()->name, "table-1");
    refusedOnce("NaN payload", [&] { return a_->raiseEvent(4, RoomValue::makeQuat({nan, 0, 0, 1})); });
    refusedOnce("payload over 256 KiB", [&] {
        // 80 strings of 4000 bytes make 320000, above the limit of 262144. The long run of one
        // letter also makes leaked contents easy to find in the log afterwards.
        RoomValue::Array big(80, RoomValue::makeString(std::string(4000, 'P')));
        return a_->raiseEvent(5, RoomValue::makeArray(std::move(big)));
    });
    refusedOnce("ttl -2", [&] { return a_->setPlayerTtl(-2); });
    EXPECT_EQ(logs.text().find("PPPP"), std::string::npos) << "payload contents never reach the log";

    // The service's own refusals come back through the listener.
    ASSERT_TRUE(b_->connect(ticketed("bob")));
    ASSERT_TRUE(waitFor([&] { return b_->isInMaster(); })) << rb_.names();
    // The client cannot know that the name is taken by ann's room, so the call returns true and
    // the refusal comes as createRoomFailed.
    ASSERT_TRUE(b_->createRoom(gameProps(2), {}, gameOptions(), "table-1"));
    ASSERT_TRUE(waitFor([&] { return rb_.count("createRoomFailed") == 1; })) << rb_.names();
    EXPECT_FALSE(b_->isInRoom());
    EXPECT_EQ(logs.text().find("tok-SECRET-42"), std::string::npos);
    EXPECT_FALSE(holdsTicket(logs.text()));
}

TEST_F(RoomClientTest, AddressesAndUnreachableServices) {
    EXPECT_EQ(a_->url(),
              "ws://127.0.0.1:" + std::to_string(server_->port()) + "/room/?EIO=4&transport=websocket");
    EXPECT_FALSE(a_->setAddress("", 80));
    // Ports end at 65535. A refused address or URL must leave the earlier one in place, which the
    // repeated url() check confirms.
    EXPECT_FALSE(a_->setAddress("127.0.0.1", 70000));
    EXPECT_FALSE(a_->setUrl("http://127.0.0.1:1/room/"));
    EXPECT_EQ(a_->url(),
              "ws://127.0.0.1:" + std::to_string(server_->port()) + "/room/?EIO=4&transport=websocket");

    // Nothing listening: one failure, no retries.
    {
        tabrix_test::LogCapture quiet;
        Recorder r;
        RoomClient c(queue_.poster(), io_);
        c.setListener(&r);
        ASSERT_TRUE(c.setAddress("127.0.0.1", 1));
        ASSERT_TRUE(c.connect(identity("ann")));
        ASSERT_TRUE(waitFor([&] { return !r.causes.empty(); })) << r.names();
        // The whole record is compared: a single failure, with no "connected" before it and no
        // second attempt after it within the wait.
        EXPECT_EQ(r.calls, std::vector<std::string>{"disconnected ConnectFailed"});
        EXPECT_FALSE(c.isConnecting());
    }

    // A socket that opens but whose service never answers: the backend's own endpoint.
    {
        tabrix_test::LogCapture quiet;
        Recorder r;
        platform::RoomClientOptions options;
        // Shortened so that the client gives up well within the 3 seconds of waitFor.
        options.answerTimeout = 300ms;
        RoomClient c(queue_.poster(), io_, options);
        c.setListener(&r);
        ASSERT_TRUE(c.setUrl("ws://127.0.0.1:" + std::to_string(server_->port()) +
                             "/socket.io/?EIO=4&transport=websocket"));
        ASSERT_TRUE(c.connect(identity("ann")));
        ASSERT_TRUE(waitFor([&] { return !r.causes.empty(); })) << r.names();
        // The record holds no "connected" even though the socket opened, so an open socket alone
        // is not reported as a connection.
        EXPECT_EQ(r.calls, std::vector<std::string>{"disconnected ConnectFailed"});
        EXPECT_FALSE(c.isConnecting());
    }
}

// Broken and out-of-place callbacks from a scripted service: each is logged and ignored, and
// the good ones between them still land on a sound state.
TEST(RoomClientScripted, BadCallbacksAreLoggedAndIgnored) {
    // Script paths start at devserver/, hence the step up into tests/.
    DevServerProcess service("../tests/platform/net/RoomScriptedService.js", {"--mode", "bad"});
    ASSERT_GT(service.port(), 0) << service.error();
    tabrix_test::LogCapture logs;
    MainQueue queue;
    Recorder r;
    RoomClient client(queue.poster());
    client.setListener(&r);
    ASSERT_TRUE(client.setAddress("127.0.0.1", service.port()));
    ASSERT_TRUE(client.connect(identity("ann")));
    // The good playerLeft is the last callback expected before the checks. Callbacks are handled
    // in order, so the bad ones sent before it have been dealt with when the wait ends.
    ASSERT_TRUE(queue.runUntil([&] { return !r.left.empty() || !r.causes.empty(); }, 3000ms)) << r.names();

    EXPECT_EQ(r.calls, (std::vector<std::string>{"connected", "connectedToMaster", "joinedRoom", "event 4",
                                                 "playerLeft 2 inactive"}));
    ASSERT_TRUE(client.isInRoom());
    const RoomInfo& room = *client.room();
    EXPECT_EQ(room.name, "room-1");
    EXPECT_EQ(room.myActorNr, 1);
    // bob stays listed while inactive, and none of the ignored callbacks may have added, removed
    // or changed an actor.
    EXPECT_EQ(room.actors, (std::vector<RoomActor>{{1, "ann", true}, {2, "bob", false}}));
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].value, RoomValue::makeQuat({0.0f, 0.5f, 0.0f, 0.75f}));

    const auto lines = logs.lines();
    const auto ignored = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(" room: ") != std::string::npos && l.find("ignored") != std::string::npos;
    });
    // An exact count, so that each bad callback leaves its line. When the script sends more or
    // fewer of them, this number has to change with it.
    EXPECT_EQ(ignored, 28) << logs.text();
    EXPECT_EQ(logs.text().find("SECRETPAYLOAD"), std::string::npos) << "payload contents never reach the log";

    // A cause nobody knows still ends the connection, once.
    ASSERT_TRUE(client.raiseEvent(200));
    ASSERT_TRUE(queue.runUntil([&] { return !r.causes.empty(); }, 3000ms)) << r.names();
    EXPECT_EQ(r.causes, std::vector<RoomDisconnectCause>{RoomDisconnectCause::ServerDisconnect});
    EXPECT_FALSE(client.isInRoom());
    EXPECT_FALSE(client.isConnecting());
}

} // namespace
