/*
 * Drives the socket handler over a fake transport and a stepped clock, checking connect timing,
 * heartbeats, reconnects, logging and the decoding of replies. A test raises transport events on
 * `fake_`, lets time pass with `run`, and then reads the recorded calls, the handler's state or
 * the log. Waits add up from `Create`, so changing one shifts those after it: `createAndOpen` ends
 * at about 2.15 s, and the heartbeat and reconnect tests count on from there.
 */
#include "BackendFixture.h"

#include "game/backend/GamesConfig.h"

using platform::Json;

namespace tabrix_test {
namespace {

class SocketHandlerTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        config_ = managers_->addComponent<game::GamesConfig>();
        config_->connectionTyp = "WebSocket"; // no server choice in these tests
        config_->SocketServerURL = "ws://127.0.0.1:9/socket.io/?EIO=4&transport=websocket";
        // Counts each raise of the custom open event: the tests expect 0 after a first open and 1
        // after a reconnect.
        reopened_ = game::SocketHandler::OnSocketOpenCustomCall.subscribe([this] { ++reopenCalls_; });
    }
    /// Creates the socket and opens it (the first connect comes 2 s after Create).
    void createAndOpen() {
        handler_->Create();
        run(2.1);
        ASSERT_EQ(fake_->connects, 1);
        open();
    }
    void open() {
        // The flag is set before the event, so a listener that asks the transport already finds it
        // open. The short run afterwards gives the handler time to act on the event.
        fake_->open = true;
        fake_->raise("open");
        run(0.05);
    }
    // Runs no time, so a test can check the state left by the event itself before the next
    // reconnect check.
    void close() {
        fake_->open = false;
        fake_->raise("close");
    }
    // Compares the whole message, so a heartbeat with an extra field would not count, whereas
    // `runAnswering` looks at `en` alone.
    int heartbeatsSent() const {
        int n = 0;
        for (const auto& r : fake_->sent)
            n += r.dump() == R"({"en":"HB"})" ? 1 : 0;
        return n;
    }
    /// Runs `seconds`, answering every heartbeat at once through the response path.
    void runAnswering(double seconds) {
        const double end = app_->time().realtimeSinceStartup() + seconds;
        // Starts at the current end of the list, so earlier heartbeats stay unanswered. The index
        // carries over between steps, which gives each later heartbeat one answer.
        std::size_t seen = fake_->sent.size();
        while (app_->time().realtimeSinceStartup() < end) {
            app_->advance(0.05f);
            for (; seen < fake_->sent.size(); ++seen)
                if (fake_->sent[seen]["en"] == "HB") fake_->raise("res", Json{{"en", "HB"}});
        }
    }

    game::GamesConfig* config_ = nullptr;
    int reopenCalls_ = 0;
    engine::Event<>::Id reopened_ = 0;
};

TEST_F(SocketHandlerTest, ConnectsTwoSecondsAfterCreateAndTheFirstOpenRaisesNothing) {
    handler_->Create();
    run(1.9);
    EXPECT_EQ(fake_->connects, 0);
    EXPECT_EQ(fake_->url, config_->SocketServerURL);
    run(0.2);
    EXPECT_EQ(fake_->connects, 1);
    open();
    EXPECT_EQ(handler_->_socketState, game::SocketState::Open);
    EXPECT_TRUE(handler_->IsConnected());
    run(5);
    EXPECT_EQ(reopenCalls_, 0);
}

TEST_F(SocketHandlerTest, CreateWaitsForANetwork) {
    platform::Reachability::setOverride(platform::NetworkReachability::None);
    handler_->Create();
    run(5);
    EXPECT_EQ(fake_->connects, 0);
    platform::Reachability::setOverride(platform::NetworkReachability::Lan);
    // Leaves 1.1 s beyond the 2 s connect delay for the handler to notice the network.
    run(3.1);
    EXPECT_EQ(fake_->connects, 1);
}

TEST_F(SocketHandlerTest, AnsweredHeartbeatsGoEveryThreeSecondsAndKeepTheConnection) {
    createAndOpen();
    // Heartbeats start 5 s after Init (6 s after Create).
    runAnswering(3.7);
    // 2.15 s plus 3.7 s is about 5.85 s, just short of the first heartbeat, and the next 0.4 s
    // pass it. The further 30 s end near 36.25 s, so the heartbeats at 6, 9 and so on up to 36 s
    // make 11.
    EXPECT_EQ(heartbeatsSent(), 0);
    runAnswering(0.4);
    EXPECT_EQ(heartbeatsSent(), 1);
    runAnswering(30);
    EXPECT_EQ(heartbeatsSent(), 11);
    EXPECT_EQ(fake_->closes, 0);
    EXPECT_EQ(handler_->_socketState, game::SocketState::Running);
    // The heartbeat is never logged.
    EXPECT_EQ(log_.text().find("\"HB\""), std::string::npos);
}

// A heartbeat is judged when the next one is due, 3 s later: the one sent at 9 s at 12 s, those
// sent at 15 s and 18 s at 18 s and 21 s. An answer sets the miss counter back to 0, so only two
// misses in a row close the socket.
TEST_F(SocketHandlerTest, OneMissIsToleratedTwoCloseAndTheReopenIsAnnouncedOnce) {
    createAndOpen();
    runAnswering(4.1); // the first heartbeat (at 6 s) is answered
    run(6);            // the one at 9 s is not: one miss, and the next goes out at 12 s
    EXPECT_EQ(handler_->pingMissCounter, 1);
    EXPECT_EQ(fake_->closes, 0);
    // The late answer comes after its check, so it counts for the heartbeat sent at 12 s.
    fake_->raise("hb");
    run(3);
    EXPECT_EQ(handler_->pingMissCounter, 0);
    EXPECT_EQ(fake_->closes, 0);
    run(6); // 15 s and 18 s unanswered: closed at the second check
    EXPECT_EQ(fake_->closes, 1);
    EXPECT_EQ(fake_->markNotConnected, 1);
    EXPECT_TRUE(fake_->sid.empty());

    close();
    EXPECT_EQ(handler_->_socketState, game::SocketState::Close);
    const int connects = fake_->connects;
    run(2.1); // the reconnect check runs every 2 s
    EXPECT_EQ(fake_->connects, connects + 1);
    EXPECT_EQ(handler_->_socketState, game::SocketState::Connecting);
    open();
    run(1);
    EXPECT_EQ(reopenCalls_, 1);
}

TEST_F(SocketHandlerTest, ErrorWithoutCloseStartsNoReconnectAndMaintenanceHoldsItBack) {
    createAndOpen();
    fake_->raise("error");
    EXPECT_EQ(handler_->_socketState, game::SocketState::Error);
    // Spans at least two of the 2 s reconnect checks, so an unchanged count shows that the Error
    // state alone starts no connect.
    run(5);
    EXPECT_EQ(fake_->connects, 1);

    config_->_serverConfig.m_Mode = true;
    close();
    run(10);
    EXPECT_EQ(fake_->connects, 1);
    config_->_serverConfig.m_Mode = false;
    // Shorter than the 2 s between checks, so the result depends on their phase: the window runs
    // from about 17.15 s to 18.25 s after `Create` and has to contain a check.
    run(1.1);
    EXPECT_EQ(fake_->connects, 2);
}

TEST_F(SocketHandlerTest, CloseSocketActsOnlyOnAConnectedSocket) {
    for (auto state : {game::SocketState::None, game::SocketState::Close, game::SocketState::Connecting,
                       game::SocketState::Error}) {
        handler_->_socketState = state;
        handler_->CloseSocket();
    }
    // The count is cumulative, so one check covers all four states above.
    EXPECT_EQ(fake_->closes, 0);
    handler_->_socketState = game::SocketState::Running;
    handler_->CloseSocket();
    EXPECT_EQ(fake_->closes, 1);
}

TEST_F(SocketHandlerTest, RequestsWhileClosedAreLostNotQueued) {
    createAndOpen();
    close();
    handler_->SendData(events_->MP());
    open();
    // Can demand an empty list because the first heartbeat is not due until 6 s after `Create`.
    EXPECT_TRUE(fake_->sent.empty());
    EXPECT_EQ(fake_->lost.size(), 1u);
}

TEST_F(SocketHandlerTest, LogLinesCarryNoSecretsAtAnyDepth) {
    createAndOpen();
    handler_->SendData(events_->TavioLogin("alice@example.com", "pa55word"));
    handler_->SendData(events_->SendLoginOTP("493817", "9876543210", "+91"));
    gs_->AT = "EAAB-facebook-token";
    handler_->SendData(events_->SocialSignUp("A", "s", "", "facebook", "", "signup"));
    // Places values to be masked beside an array, in an object inside it, and one object deeper,
    // so masking only the top level would fail.
    fake_->raise(
        "res",
        Json::parse(
            R"({"en":"X","data":{"list":[{"access_token":"tok-1","deep":{"pwd":"p-2"}}],"otp":"111222"}})"));
    const std::string text = log_.text();
    for (const char* secret :
         {"alice@example.com", "pa55word", "493817", "EAAB-facebook-token", "tok-1", "p-2", "111222"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // Shows that requests were logged at all; without this the absence checks above would also
    // pass on an empty log. The phone number is expected to stay readable.
    EXPECT_NE(text.find("\"FLGN\""), std::string::npos);
    EXPECT_NE(text.find("9876543210"), std::string::npos);
}

TEST_F(SocketHandlerTest, ResponsePayloadsAsJsonTextAreDecodedOnce) {
    auto* popup = addErrorPopUp();
    createAndOpen();
    // Escaped quotes inside the text survive; trimming quotes off the raw text would break them.
    fake_->raise("res", Json(R"({"en":"POP","msg":"Say \"hi\" \\ bye"})"));
    EXPECT_EQ(shownText(*popup), "Alert|Say \"hi\" \\ bye");
    const int before = log_.errors();
    // Four payloads that yield no object, each costing one logged error: cut-off text, a bare
    // number, nesting that is too deep, and text that decodes to another string.
    fake_->raise("res", Json(R"({"en":"SP","data":{)"));
    fake_->raise("res", Json(42));
    fake_->raise("res", Json(std::string(10000, '[')));
    fake_->raise("res", Json(R"("{\"en\":\"POP\"}")")); // a string inside a string is not an object
    EXPECT_EQ(log_.errors(), before + 4);
}

TEST_F(SocketHandlerTest, AReplyTextThatCannotBeReadIsDroppedWithItsCause) {
    createAndOpen();
    // The positions follow from the texts: 1e400 exceeds the range of a double and starts at
    // column 39, and the 65th bracket is the first beyond 64 levels.
    const struct {
        std::string text;
        const char* line;
    } cases[] = {
        {R"({"en":"SP","data":{"_id":"u1","chips":1e400,"password":"hunter2"}})",
         "res: reply text: number out of range at line 1, column 39; dropped"},
        {R"({"en":"SP","data":{"password":"hunter2" x}})",
         "res: reply text: syntax error while parsing object"},
        {std::string(10000, '['),
         "res: reply text: nested deeper than 64 levels at line 1, column 65; dropped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const int before = log_.errors();
        fake_->raise("res", Json(c.text));
        EXPECT_EQ(log_.errors(), before + 1);
        EXPECT_NE(log_.text().find(c.line), std::string::npos) << log_.text();
    }
    EXPECT_EQ(log_.text().find("hunter2"), std::string::npos);
    // The first text holds an `_id` ahead of its bad number, so this shows that no part of a
    // dropped reply is applied.
    EXPECT_EQ(gs_->_userData.Id, "");
}

} // namespace
} // namespace tabrix_test
