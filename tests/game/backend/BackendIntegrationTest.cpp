// The server choice and the socket manager against the development backend over loopback.
#include "DevBackendTest.h"

#include "game/account/Splash.h"
#include "game/backend/GamesConfig.h"
#include "game/backend/NetworkCheck.h"
#include "platform/net/NetTestSupport.h"

#include <chrono>
#include <thread>

namespace tabrix_test {
namespace {

using tabrix::test::MainQueue;

// Drives the splash, the server choice and the socket manager over real loopback connections.
// Tests change the backend's behaviour through configure(), let app time pass with pump(), and
// compare the state inside the app with the requests the backend logged. Settings that affect the
// server choice must be posted before startServerChoice(), because the next frame sends the
// request. Times given to pump() are app seconds, which run up to four times faster than the
// clock, while the network keeps the clock's pace.
class BackendIntegrationTest : public DevBackendTest {
  protected:
    void SetUp() override {
        DevBackendTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this line
        // the code below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        http_ = std::make_unique<platform::HttpClient>(queue_.poster());
        // Counts announced reopenings. The handler captures this fixture; BackendTest::TearDown
        // clears the event, so no later test calls into a dead object.
        reopenedId_ = game::SocketHandler::OnSocketOpenCustomCall.subscribe([this] { ++reopened_; });
    }
    void TearDown() override {
        http_.reset();
        DevBackendTest::TearDown();
    }

    /// Adds the splash and the server choice; its first frame starts the request.
    void startServerChoice(const std::string& baseUrl) {
        if (choice_) {
            engine::GameObject::destroy(choice_);
            // One frame lets the old choice go before its successor is created, so two of them
            // don't run side by side.
            app_->advance(0.01f);
        }
        choice_ = scene()->createObject("ServerChoice");
        splash_ = choice_->addComponent<game::Splash>();
        choice_->addComponent<game::NetworkCheck>();
        config_ = choice_->addComponent<game::GamesConfig>();
        // Set after the component is added but before a frame runs, which is early enough for the
        // first request to use it.
        config_->BaseURL = baseUrl;
    }
    void startServerChoice() { startServerChoice(server_->baseUrl() + "/api/"); }

    void configure(const nlohmann::json& patch) {
        auto r = tabrix::test::devPost(queue_, *http_, *server_, "/debug/config", patch);
        ASSERT_EQ(r.status, 200) << r.body;
    }
    std::vector<std::string> requestCodes() {
        std::vector<std::string> codes;
        // The log also holds entries without a text "en", such as the server choice's own request;
        // these are skipped.
        for (const auto& r : tabrix::test::devRequests(queue_, *http_, *server_))
            if (r.contains("en") && r["en"].is_string()) codes.push_back(r["en"]);
        return codes;
    }
    // Fetches the log anew on each call, so a pump() condition that uses it makes an HTTP round
    // trip per frame.
    int count(const std::string& code) {
        int n = 0;
        for (const auto& c : requestCodes())
            n += c == code ? 1 : 0;
        return n;
    }

    // Declared before the client, which posts its results here, so the queue is destroyed after
    // it.
    MainQueue queue_;
    std::unique_ptr<platform::HttpClient> http_;
    engine::GameObject* choice_ = nullptr;
    game::Splash* splash_ = nullptr;
    game::GamesConfig* config_ = nullptr;
    int reopened_ = 0;
    engine::Event<>::Id reopenedId_ = 0;
};

TEST_F(BackendIntegrationTest, ServerChoiceWithoutUpdateCreatesTheSocketAndHeartbeatsAreAnswered) {
    startServerChoice();
    ASSERT_TRUE(pump(10, [&] { return handler_->IsConnected(); }));
    EXPECT_EQ(splash_->state(), game::Splash::State::Connecting);
    EXPECT_EQ(config_->SocketServerURL,
              "ws://127.0.0.1:" + std::to_string(server_->port()) + "/socket.io/?EIO=4&transport=websocket");
    EXPECT_EQ(config_->_serverConfig.base_URL, "http://127.0.0.1:" + std::to_string(server_->port()) + "/");
    EXPECT_FALSE(config_->_serverConfig.m_Mode);
    // 13 app seconds are 325 frames of 0.04 s, a little over 3 s of the clock. With a heartbeat
    // about every 3 s that gives four, and the check for three leaves room for a late one.
    pump(13);
    EXPECT_GE(count("HB"), 3);
    EXPECT_EQ(handler_->_socketState, game::SocketState::Running);
    EXPECT_EQ(handler_->pingMissCounter, 0);
    EXPECT_EQ(reopened_, 0); // the first open is not announced
    // The first entry is the server choice's request, since the app sends nothing to the backend
    // before it.
    const auto http = tabrix::test::devRequests(queue_, *http_, *server_);
    ASSERT_FALSE(http.empty());
    EXPECT_EQ(http[0]["payload"]["appVersion"], "1");
}

TEST_F(BackendIntegrationTest, MaintenanceShowsItsMessageAndNeverCreatesTheSocket) {
    configure({{"maintenance", true}, {"maintenanceMessage", "Back at 5 pm"}});
    startServerChoice();
    ASSERT_TRUE(pump(5, [&] { return splash_->state() == game::Splash::State::Maintenance; }));
    EXPECT_EQ(splash_->maintenanceMessage(), "Back at 5 pm");
    EXPECT_EQ(config_->choiceState(), game::GamesConfig::ChoiceState::AnsweredMaintenance);
    pump(8);
    // None, and not Close, shows that a connection was never begun; the backend's log confirms it
    // from the other side.
    EXPECT_EQ(handler_->_socketState, game::SocketState::None);
    EXPECT_EQ(count("HB"), 0);
}

TEST_F(BackendIntegrationTest, OptionalUpdateConnectsOnlyAfterLaterAndForcedNeverDoes) {
    configure({{"update", "offered"}});
    startServerChoice();
    ASSERT_TRUE(pump(5, [&] { return splash_->state() == game::Splash::State::UpdateOffered; }));
    pump(4);
    EXPECT_FALSE(handler_->IsConnected());
    splash_->onclickLaterUpdate();
    EXPECT_TRUE(pump(8, [&] { return handler_->IsConnected(); }));
}

TEST_F(BackendIntegrationTest, ForcedUpdateNeverCreatesTheSocket) {
    configure({{"update", "forced"}});
    startServerChoice();
    ASSERT_TRUE(pump(5, [&] { return splash_->state() == game::Splash::State::UpdateForced; }));
    // Calls the handler directly, as if the button existed: the forced state itself has to refuse
    // it.
    splash_->onclickLaterUpdate(); // not on offer
    pump(5);
    EXPECT_EQ(handler_->_socketState, game::SocketState::None);
}

TEST_F(BackendIntegrationTest, AnAnswerMissingARequiredFieldEndsWithoutADecision) {
    // A dotted name reaches into the nested object, so "config.BASE_URL" removes BASE_URL from
    // inside config.
    for (const char* field : {"host", "MM", "config.BASE_URL", "config.ANDROID_STORE_LINK"}) {
        SCOPED_TRACE(field);
        configure({{"omitFields", {field}}});
        // Read after configure(), so the difference below covers this server choice alone.
        const int errors = log_.errors();
        startServerChoice();
        ASSERT_TRUE(
            pump(5, [&] { return config_->choiceState() == game::GamesConfig::ChoiceState::Failed; }));
        EXPECT_EQ(splash_->state(), game::Splash::State::WaitingForAnswer);
        EXPECT_EQ(log_.errors(), errors + 1);
        // An incomplete answer is final and isn't asked for again, unlike a failed connection. The
        // count starts afresh because each round creates a new GamesConfig.
        EXPECT_EQ(config_->choiceAttempts(), 1);
    }
    pump(3);
    EXPECT_EQ(handler_->_socketState, game::SocketState::None);
}

TEST_F(BackendIntegrationTest, AnUnreachableServerIsAskedAgainWithAGrowingPause) {
    startServerChoice("http://127.0.0.1:1/api/");
    pump(8);
    // Failures at about 0, 1, 3 and 7 s: a back-off, not a tight loop.
    EXPECT_GE(config_->choiceAttempts(), 3);
    // The pauses double: 1, 2, then 4 s, so a fifth attempt would come at about 15 s. Three are
    // accepted because a refusal that takes 0.1 s of the clock costs 0.4 s of app time, which can
    // push the fourth past 8 s.
    EXPECT_LE(config_->choiceAttempts(), 4);
}

TEST_F(BackendIntegrationTest, TwoMissedHeartbeatsCloseOneDoesNotAndTheReopenIsAnnouncedOnce) {
    startServerChoice();
    ASSERT_TRUE(pump(10, [&] { return handler_->IsConnected(); }));
    ASSERT_TRUE(
        pump(8, [&] { return count("HB") >= 1 && handler_->_socketState == game::SocketState::Running; }));
    // Gives the reply to the heartbeat just counted time to arrive before answers are switched
    // off.
    pump(0.5);

    configure({{"answerHeartbeats", false}});
    // The next heartbeat goes out within 3 s and is checked 3 s later.
    ASSERT_TRUE(pump(7, [&] { return handler_->pingMissCounter == 1; }));
    configure({{"answerHeartbeats", true}});
    ASSERT_TRUE(pump(7, [&] { return handler_->pingMissCounter == 0; }));
    EXPECT_TRUE(handler_->IsConnected());

    configure({{"answerHeartbeats", false}});
    // From a counter of 0, the next heartbeat leaves within 3 s, the first miss shows by about 6 s
    // and the second by about 9 s; 13 s leaves a margin.
    ASSERT_TRUE(pump(13, [&] { return handler_->_socketState == game::SocketState::Close; }));
    // Answers are back on before the reconnect, or the new connection would be closed for missed
    // heartbeats too.
    configure({{"answerHeartbeats", true}});
    // Requests while closed are lost.
    handler_->SendData(events_->GAF());
    EXPECT_EQ(reopened_, 0);
    // The reconnect check runs every 2 s; the connect follows at once.
    ASSERT_TRUE(pump(4, [&] { return handler_->IsConnected(); }));
    // Leaves time for a second announcement, or a late resend of the lost request, to show up in
    // the checks below.
    pump(2);
    EXPECT_EQ(reopened_, 1);
    EXPECT_EQ(count("GAF"), 0);
    handler_->SendData(events_->GAF());
    EXPECT_TRUE(pump(3, [&] { return count("GAF") == 1; }));
}

TEST_F(BackendIntegrationTest, AServerDropReconnectsAndMalformedRepliesAreSingleErrors) {
    startServerChoice();
    ASSERT_TRUE(pump(10, [&] { return handler_->IsConnected(); }));
    auto r = tabrix::test::devPost(queue_, *http_, *server_, "/debug/drop");
    ASSERT_EQ(r.status, 200);
    // Waits for the loss first, so that the next wait can't be met by the connection being
    // dropped.
    ASSERT_TRUE(pump(3, [&] { return !handler_->IsConnected(); }));
    ASSERT_TRUE(pump(6, [&] { return handler_->IsConnected() && reopened_ == 1; }));
    pump(3);
    EXPECT_EQ(reopened_, 1);

    for (const char* kind : {"string", "number"}) {
        configure({{"malformedReplyTo", "MP"}, {"malformedKind", kind}});
        const int errors = log_.errors();
        handler_->SendData(events_->MP());
        EXPECT_TRUE(pump(3, [&] { return log_.errors() == errors + 1; })) << kind;
        // A reply of the wrong JSON type costs one error line and leaves the connection open, so
        // the next kind is sent over the same socket.
        EXPECT_TRUE(handler_->IsConnected());
    }
}

} // namespace
} // namespace tabrix_test
