// The socket manager against a server that stops answering altogether, over loopback.
#include "BackendFixture.h"

#include "game/backend/GamesConfig.h"
#include "platform/net/NetTestSupport.h"

#include <chrono>
#include <thread>

namespace tabrix_test {
namespace {

using tabrix::test::DevServerProcess;

class SocketStallTest : public BackendTest {
  protected:
    bool useFakeTransport() const override { return false; }

    void SetUp() override {
        BackendTest::SetUp();
        server_ = std::make_unique<DevServerProcess>("../tests/platform/net/SocketScriptedServer.js",
                                                     std::vector<std::string>{"--mode", "freeze"});
        ASSERT_GT(server_->port(), 0) << server_->error();
        auto* config = managers_->addComponent<game::GamesConfig>();
        config->connectionTyp = "WebSocket";
        config->SocketServerURL =
            "ws://127.0.0.1:" + std::to_string(server_->port()) + "/socket.io/?EIO=4&transport=websocket";
    }
    void TearDown() override {
        BackendTest::TearDown();
        server_.reset();
    }
    int linesWith(const std::string& text) const {
        int n = 0;
        for (const auto& line : log_.lines())
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    std::unique_ptr<DevServerProcess> server_;
};

TEST_F(SocketStallTest, TheHeartbeatCloseCountsAtOnceAndIsLoggedOnce) {
    handler_->Create();
    ASSERT_TRUE(pump(5, [&] { return handler_->IsConnected(); })) << log_.text();
    // The server stopped after the handshake: two heartbeats go unanswered and the manager closes.
    ASSERT_TRUE(pump(20, [&] { return linesWith("heartbeat unanswered twice") > 0; })) << log_.text();
    // The close handshake with the stopped server would take 10 s: the state does not wait for it.
    EXPECT_TRUE(pump(0.2, [&] { return handler_->_socketState == game::SocketState::Close; }))
        << static_cast<int>(handler_->_socketState);
    const int refused = linesWith("emit 'req' refused: the connection is not open");
    handler_->SendData(events_->GAF());
    EXPECT_EQ(linesWith("emit 'req' refused: the connection is not open"), refused + 1) << log_.text();
    // The reconnect check comes within 2 s and gives the stalled close up for a new connection,
    // which the client's own retry opens a second later.
    ASSERT_TRUE(pump(16, [&] { return handler_->IsConnected(); })) << log_.text();
    EXPECT_EQ(linesWith("heartbeat unanswered twice"), 1) << log_.text();
    EXPECT_EQ(linesWith("connection closed"), 1) << log_.text();
}

} // namespace
} // namespace tabrix_test
