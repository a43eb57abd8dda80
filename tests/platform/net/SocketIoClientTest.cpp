/*
 * Runs SocketIoClient against a real dev server process on the loopback address, covering
 * connecting, heartbeats, reconnecting, ordering of sends, login, broken replies and destruction.
 * The client posts its events to the test's queue, and EventLog counts them by name, so a test has
 * to run the queue before it can see an event. The fixture shares one server among the tests and
 * resets it before each, then makes a fresh client. What the server received is read back over
 * HTTP from its debug interface.
 */
#include "NetTestSupport.h"

#include "platform/log/LogCapture.h"
#include "platform/net/IoThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tabrix::test::DevServerProcess;
using tabrix::test::EventLog;
using tabrix::test::MainQueue;
using Json = platform::SocketIoClient::Json;

// Keeps the reconnect delay between 100 and 400 ms. Tests that expect no further attempt wait 600
// or 700 ms, longer than the largest delay; raising reconnectDelayMax means raising those waits
// too, or they would prove nothing.
platform::SocketIoOptions fastOptions() {
    platform::SocketIoOptions o;
    o.connectTimeout = 2000ms;
    o.reconnectDelay = 100ms;
    o.reconnectDelayMax = 400ms;
    return o;
}

// Leaves the data key out altogether when data is null, whereas an empty object is kept and sent
// as such.
Json request(const std::string& en, Json data = nullptr) {
    Json r = Json::object();
    r["en"] = en;
    if (!data.is_null()) r["data"] = std::move(data);
    return r;
}

// One dev server per test program run, with Engine.IO pings every 200 ms so that a client that
// fails to answer is dropped within 400 ms.
class SocketIoClientTest : public ::testing::Test {
  protected:
    // Makes no check of its own; SetUp looks at the port and reports the server's error text if it
    // did not start.
    static void SetUpTestSuite() {
        server_ = new DevServerProcess(
            "src/main.js", {"--quiet", "--ping-interval", "200", "--ping-timeout", "200", "--otp", "424242"});
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        ASSERT_GT(server_->port(), 0) << server_->error();
        // Tests change the server's configuration without restoring it and count its recorded
        // requests from zero, so both rely on this reset.
        ASSERT_FALSE(tabrix::test::devPost(queue_, http_, *server_, "/debug/reset").error);
        client_ = std::make_unique<platform::SocketIoClient>(queue_.poster(), nullptr, fastOptions());
        // The listeners go on before any connect, so the first open or error cannot be missed.
        log_.listen(*client_, {"open", "error", "close", "res"});
        ASSERT_TRUE(client_->setAddress("ws", "127.0.0.1", server_->port()));
    }

    void openClient() {
        client_->connect();
        // Waiting for an error as well lets a failed connection end the wait at once instead of
        // using up the timeout. The check after it wants exactly one open, so this helper suits
        // the first connection of a test and not a later one.
        ASSERT_TRUE(queue_.runUntil([&] { return log_.count("open") > 0 || log_.count("error") > 0; }))
            << log_.names();
        ASSERT_EQ(log_.count("open"), 1) << log_.names();
    }

    // Sends a request and waits for the next "res" (or the timeout).
    Json ask(const Json& req, std::chrono::milliseconds timeout = 2000ms) {
        // The count is taken before the emit, so replies logged earlier do not satisfy the wait.
        // Replies are not matched to requests: the next res of any kind is returned, and a timeout
        // gives null, which some tests expect.
        const int before = log_.count("res");
        client_->emit("req", req);
        if (!queue_.runUntil([&] { return log_.count("res") > before; }, timeout)) return nullptr;
        return log_.last("res");
    }

    // The patch changes just the keys it names; the malformed reply test relies on this when it
    // switches the kind and leaves the target event as set before.
    void config(const nlohmann::json& patch) {
        const auto r = tabrix::test::devPost(queue_, http_, *server_, "/debug/config", patch);
        EXPECT_FALSE(r.error) << r.errorMessage << r.body;
    }

    static DevServerProcess* server_;
    // Declared before http_ and client_, which are built from its poster: members are constructed
    // in this order and destroyed in reverse, so the queue outlives both.
    MainQueue queue_;
    platform::HttpClient http_{queue_.poster()};
    std::unique_ptr<platform::SocketIoClient> client_;
    EventLog log_;
};

DevServerProcess* SocketIoClientTest::server_ = nullptr;

TEST_F(SocketIoClientTest, OpensAndHeartbeatIsAnswered) {
    EXPECT_EQ(client_->url(),
              "ws://127.0.0.1:" + std::to_string(server_->port()) + "/socket.io/?EIO=4&transport=websocket");
    openClient();
    EXPECT_TRUE(client_->isOpen());
    EXPECT_FALSE(client_->sessionId().empty());
    EXPECT_EQ(log_.last("open")["sid"], client_->sessionId());

    const Json reply = ask(request("HB"));
    ASSERT_TRUE(reply.is_object()) << log_.names();
    EXPECT_EQ(reply["en"], "HB");

    const auto recorded = tabrix::test::devRequests(queue_, http_, *server_);
    // Exactly one entry: the Engine.IO pings and pongs going on underneath are not recorded as
    // requests.
    ASSERT_EQ(recorded.size(), 1u) << recorded.dump();
    EXPECT_EQ(recorded[0]["en"], "HB");
    EXPECT_EQ(recorded[0]["socket"], client_->sessionId());

    client_->clearSessionId();
    EXPECT_TRUE(client_->sessionId().empty());
}

TEST_F(SocketIoClientTest, ServerPingsAreAnsweredAcrossManyIntervals) {
    openClient();
    queue_.runFor(1500ms); // seven ping intervals; a missed pong would get us dropped after 400 ms
    EXPECT_EQ(log_.count("close"), 0) << log_.names();
    EXPECT_EQ(log_.count("error"), 0) << log_.names();
    EXPECT_TRUE(ask(request("HB")).is_object());
}

TEST_F(SocketIoClientTest, ServerDropClosesAndMarkedClientReconnects) {
    openClient();
    const std::string firstSid = client_->sessionId();
    ASSERT_FALSE(tabrix::test::devPost(queue_, http_, *server_, "/debug/drop").error);
    // Nothing here calls connect again; the second open comes from the client's own reconnecting,
    // and the new connection brings a different session id.
    ASSERT_TRUE(queue_.runUntil([&] { return log_.count("open") == 2; })) << log_.names();
    EXPECT_EQ(log_.count("close"), 1) << log_.names();
    EXPECT_EQ(log_.count("error"), 0) << "a server disconnect is a clean close: " << log_.names();
    EXPECT_NE(client_->sessionId(), firstSid);
    EXPECT_TRUE(ask(request("HB")).is_object());

    // The manager's close: disconnect, stop the background reconnecting.
    client_->clearSessionId();
    client_->close();
    client_->markNotConnected();
    ASSERT_TRUE(queue_.runUntil([&] { return log_.count("close") == 2; })) << log_.names();
    EXPECT_FALSE(client_->isOpen());
    EXPECT_FALSE(client_->isMarkedConnected());
    // 600 ms is more than the 400 ms ceiling on the reconnect delay, so a retry still pending
    // would show up as a third open.
    queue_.runFor(600ms);
    EXPECT_EQ(log_.count("open"), 2) << "no reconnect once marked not connected: " << log_.names();

    // Connecting again works as the first time did.
    client_->connect();
    ASSERT_TRUE(queue_.runUntil([&] { return log_.count("open") == 3; })) << log_.names();
}

TEST_F(SocketIoClientTest, EmitsWhileNotOpenAreDropped) {
    // A client that held this back until the connection opened would make the server record two
    // requests instead of one.
    client_->emit("req", request("HB")); // before connecting
    openClient();
    EXPECT_TRUE(ask(request("HB")).is_object());
    client_->markNotConnected();
    client_->close();
    ASSERT_TRUE(queue_.runUntil([&] { return log_.count("close") == 1; }));
    client_->emit("req", request("HB")); // after closing
    // Gives a wrongly sent request time to reach the server before its record is read.
    queue_.runFor(100ms);
    const auto recorded = tabrix::test::devRequests(queue_, http_, *server_);
    EXPECT_EQ(recorded.size(), 1u) << recorded.dump();
}

// Holds the I/O thread in a task of its own until released (at the latest when it goes).
class IoHold {
  public:
    explicit IoHold(platform::IoThread& io) {
        // The task holds its own reference to the shared state, not to this object, so it can go
        // on reading the flags after the IoHold is gone.
        io.post([state = state_] {
            state->entered = true;
            while (!state->released)
                std::this_thread::yield();
        });
    }
    // Releasing here means that a failed assertion, which leaves the test early, does not keep the
    // I/O thread spinning for good.
    ~IoHold() { release(); }
    // Copies would share one state, so destroying either would release the hold of the other.
    IoHold(const IoHold&) = delete;
    IoHold& operator=(const IoHold&) = delete;

    void release() { state_->released = true; }
    // Returns true once the I/O thread is inside the hold, or false after two seconds. It yields
    // without running the event queue, so no event handler fires meanwhile.
    bool waitEntered() const {
        const auto until = std::chrono::steady_clock::now() + 2s;
        while (!state_->entered && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        return state_->entered;
    }

  private:
    struct State {
        // Atomic because each flag is written on one thread and polled on the other.
        std::atomic<bool> entered{false}, released{false};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

TEST_F(SocketIoClientTest, EmitsLeaveInOrderAndNoneOvertakesAClose) {
    // The test owns the I/O thread so that it can post holds to the very thread the client uses.
    // The fixture's client is replaced, so the listeners and the address have to be set again.
    auto io = std::make_shared<platform::IoThread>();
    client_ = std::make_unique<platform::SocketIoClient>(queue_.poster(), io, fastOptions());
    log_.listen(*client_, {"open", "error", "close", "res"});
    ASSERT_TRUE(client_->setAddress("ws", "127.0.0.1", server_->port()));
    openClient();

    // 0 goes straight to the socket from this thread. 1 is over the server's payload limit, so it
    // goes to the I/O thread, which drops it; 2 follows it there and is sent from there; 3, made
    // once the I/O thread is past 2, goes straight again and must still land behind 2.
    auto hb = [](int i) { return request("HB", {{"i", i}}); };
    client_->emit("req", hb(0));
    {
        // With the I/O thread parked here, requests 1 and 2 are sure to be waiting behind the hold
        // when they are made, whatever the timing.
        IoHold first(*io);
        ASSERT_TRUE(first.waitEntered());
        Json big = hb(1);
        big["data"]["blob"] = std::string(2 * 1024 * 1024, 'x');
        client_->emit("req", big);
        client_->emit("req", hb(2));
        // Queued behind 1 and 2, so once this hold is entered the I/O thread has finished with
        // both. It must be posted before the first is released; otherwise that order would depend
        // on timing.
        IoHold second(*io);
        first.release();
        ASSERT_TRUE(second.waitEntered());
        client_->emit("req", hb(3));
    }
    // Four requests were made but three replies are due, since the oversized 1 never leaves. The
    // order is then taken from the server's record, which shows arrival rather than the order of
    // replies.
    ASSERT_TRUE(queue_.runUntil([&] { return log_.count("res") == 3; })) << log_.names();
    std::vector<int> arrived;
    for (const auto& r : tabrix::test::devRequests(queue_, http_, *server_))
        arrived.push_back(r["payload"]["data"]["i"].get<int>());
    EXPECT_EQ(arrived, (std::vector<int>{0, 2, 3}));

    // An emit right behind a close is refused: the connection stops counting as open at the close,
    // so nothing is sent ahead of it or after it.
    tabrix_test::LogCapture logs;
    client_->close();
    // The queue is not run between the close and this emit, so the refusal cannot depend on the
    // close event having been handled first.
    client_->emit("req", hb(4));
    ASSERT_TRUE(queue_.runUntil([&] { return log_.count("close") == 1; })) << log_.names();
    EXPECT_NE(logs.text().find("emit 'req' refused: the connection is not open"), std::string::npos)
        << logs.text();
    for (const auto& r : tabrix::test::devRequests(queue_, http_, *server_))
        EXPECT_NE(r["payload"]["data"]["i"].get<int>(), 4) << "sent after its close";
}

TEST_F(SocketIoClientTest, MobileLoginThroughOtpEndsInSp) {
    openClient();
    Json mlgn = Json::object();
    // Every text field starts out empty and some are then filled in, so name and image are sent as
    // empty strings rather than left out.
    for (const char* k : {"deviceId", "name", "image", "contact", "countryCode", "deviceType"})
        mlgn[k] = "";
    mlgn["deviceId"] = "dev-1";
    mlgn["contact"] = "9876543210";
    mlgn["countryCode"] = "+91";
    mlgn["deviceType"] = "android";
    mlgn["appVersion"] = 1;
    mlgn["token"] = "";
    EXPECT_EQ(ask(request("MLGN", mlgn))["en"], "MLGN");

    Json votp = Json::object();
    votp["otp"] = "000000";
    votp["deviceId"] = "dev-1";
    votp["contact"] = "9876543210";
    votp["countryCode"] = "+91";
    // A wrong code is answered with POP and a message. The same object is sent again below with
    // just the code changed, so a failed try must not end the login. The right code is the one
    // given to the server on its command line.
    const Json wrong = ask(request("VOTP", votp));
    EXPECT_EQ(wrong["en"], "POP");
    EXPECT_TRUE(wrong["msg"].is_string());

    votp["otp"] = "424242";
    const Json sp = ask(request("VOTP", votp));
    ASSERT_EQ(sp["en"], "SP") << sp.dump();
    const Json& d = sp["data"];
    EXPECT_EQ(d["_id"].get<std::string>().size(), 24u);
    EXPECT_EQ(d["game"], "8ballPool");
    EXPECT_EQ(d["tbid"], "");
    EXPECT_EQ(d["contact"], "9876543210");
    for (const char* k : {"name", "chips", "image", "dailyBonusChips", "showDailyBonus", "loginType", "gt",
                          "enableMusic", "enableSound", "enableVibration"}) {
        EXPECT_TRUE(d.contains(k)) << k;
    }

    // Auto-login of the verified device and number gets the same account; an unverified one gets NR.
    Json auto1 = Json::object();
    auto1["deviceId"] = "dev-1";
    auto1["contact"] = "9876543210";
    auto1["countryCode"] = "+91";
    auto1["loginType"] = "guest";
    const Json again = ask(request("SP", auto1));
    ASSERT_EQ(again["en"], "SP");
    EXPECT_EQ(again["data"]["_id"], d["_id"]);
    EXPECT_EQ(again["data"]["loginType"], "guest");
    // Only the number changes while the device stays verified, so the NR answer shows that the
    // device alone is not enough.
    auto1["contact"] = "1111111111";
    EXPECT_EQ(ask(request("SP", auto1))["en"], "NR");

    // The recorded OTP is masked.
    const auto recorded = tabrix::test::devRequests(queue_, http_, *server_);
    for (const auto& r : recorded) {
        if (r["en"] == "VOTP") {
            EXPECT_EQ(r["payload"]["data"]["otp"], "<redacted>");
        }
    }
}

TEST_F(SocketIoClientTest, SilencedHeartbeatKeepsTheConnection) {
    config({{"answerHeartbeats", false}});
    openClient();
    // Null is the wanted result: no reply within 600 ms. That is three ping intervals and longer
    // than the 400 ms after which an unresponsive client is dropped, so a connection still open
    // shows that HB and the Engine.IO heartbeat are independent.
    EXPECT_TRUE(ask(request("HB"), 600ms).is_null());
    EXPECT_TRUE(client_->isOpen()) << "Engine.IO pings still flow";
}

TEST_F(SocketIoClientTest, MalformedRepliesDoNotBreakTheConnection) {
    openClient();
    // A broken Socket.IO packet is logged and dropped by the client: no event at all.
    config({{"malformedReplyTo", "HB"}, {"malformedKind", "packet"}});
    EXPECT_TRUE(ask(request("HB"), 500ms).is_null());
    // Valid packets with the wrong payload kind are delivered as they are; judging them is the
    // receiver's business.
    config({{"malformedKind", "string"}});
    EXPECT_TRUE(ask(request("HB")).is_string());
    config({{"malformedKind", "number"}});
    EXPECT_TRUE(ask(request("HB")).is_number());
    config({{"malformedReplyTo", ""}});
    EXPECT_EQ(ask(request("HB"))["en"], "HB");
    // With no close logged, all these requests, including the last good one, went over a single
    // connection.
    EXPECT_EQ(log_.count("close"), 0);
}

TEST_F(SocketIoClientTest, ServerSideDisconnectOnRequest) {
    config({{"dropOn", "SP"}});
    openClient();
    // Uses emit instead of ask because the server answers this request by disconnecting. The
    // client is still marked connected, so it comes back by itself for the second open.
    client_->emit("req", request("SP", Json::object()));
    ASSERT_TRUE(queue_.runUntil([&] { return log_.count("close") == 1; })) << log_.names();
    EXPECT_FALSE(client_->isOpen());
    ASSERT_TRUE(queue_.runUntil([&] { return log_.count("open") == 2; })) << log_.names();
}

TEST_F(SocketIoClientTest, DeadServerReportsErrorsAndRetriesUntilUnmarked) {
    ASSERT_TRUE(client_->setAddress("ws", "127.0.0.1", 1));
    client_->connect();
    // Three errors mean the first attempt and at least two retries, so failing once does not stop
    // the reconnecting.
    ASSERT_TRUE(queue_.runUntil([&] { return log_.count("error") >= 3; })) << log_.names();
    EXPECT_EQ(log_.count("open"), 0);
    EXPECT_EQ(log_.count("close"), 0) << "a failed attempt is an error, not a close";
    EXPECT_NE(log_.last("error")["message"].get<std::string>().find("cannot connect"), std::string::npos);
    client_->markNotConnected();
    // Lets an attempt already under way report its failure before the count is taken. The 700 ms
    // after that exceed the longest delay, so any remaining retry would raise the count.
    queue_.runFor(100ms);
    const int errors = log_.count("error");
    queue_.runFor(700ms);
    EXPECT_EQ(log_.count("error"), errors);
}

TEST_F(SocketIoClientTest, AddressesAreCheckedAndNormalised) {
    platform::SocketIoClient c(queue_.poster());
    EXPECT_FALSE(c.setAddress("wss", "127.0.0.1", 80));
    EXPECT_FALSE(c.setAddress("ws", "", 80));
    EXPECT_FALSE(c.setAddress("ws", "h", 0));
    EXPECT_FALSE(c.setUrl("http://h:1/socket.io/"));
    // Refused addresses leave the URL empty, so nothing half-set remains from them.
    EXPECT_EQ(c.url(), "");
    // Different spellings must end in one form: lower-case scheme, a slash after socket.io and the
    // full query, with path and query filled in when missing.
    const std::pair<const char*, const char*> forms[] = {
        {"ws://h:9000/socket.io/?EIO=4&transport=websocket",
         "ws://h:9000/socket.io/?EIO=4&transport=websocket"},
        {"ws://h:9000", "ws://h:9000/socket.io/?EIO=4&transport=websocket"},
        {"ws://h:9000/socket.io?EIO=4&transport=websocket",
         "ws://h:9000/socket.io/?EIO=4&transport=websocket"},
        {"WS://h:9000/socket.io/", "ws://h:9000/socket.io/?EIO=4&transport=websocket"},
    };
    for (const auto& [in, out] : forms) {
        ASSERT_TRUE(c.setUrl(in)) << in;
        EXPECT_EQ(c.url(), out);
    }
    EXPECT_TRUE(c.setAddress("ws", "::1", 3000));
    // An IPv6 host contains colons itself, so it is put in brackets to keep the port apart: ::1
    // with 3000 becomes [::1]:3000.
    EXPECT_EQ(c.url(), "ws://[::1]:3000/socket.io/?EIO=4&transport=websocket");
}

TEST_F(SocketIoClientTest, DestroyedClientsDeliverNothing) {
    auto io = std::make_shared<platform::IoThread>();
    int delivered = 0;
    for (int i = 0; i < 5; ++i) {
        auto c = std::make_unique<platform::SocketIoClient>(queue_.poster(), io, fastOptions());
        for (const char* e : {"open", "error", "close", "res"})
            c->on(e, [&](const Json&) { ++delivered; });
        ASSERT_TRUE(c->setAddress("ws", "127.0.0.1", server_->port()));
        c->connect();
        // Rounds 0, 2 and 4 destroy the client right after connect, while the attempt may still be
        // running. Rounds 1 and 3 wait for the open and send a request first, so a reply may be on
        // its way.
        if (i % 2) {
            bool open = false;
            c->on("open", [&](const Json&) { open = true; });
            ASSERT_TRUE(queue_.runUntil([&] { return open; }));
            c->emit("req", request("HB"));
        }
        c.reset();
        // Clears what was rightly delivered while the client lived. The queue then runs after the
        // destruction, giving events posted earlier their chance to fire; any that still reached a
        // handler would be counted.
        delivered = 0;
        queue_.runFor(50ms);
        EXPECT_EQ(delivered, 0);
    }
}

} // namespace
