// Destroying a network client while its I/O thread is busy delivering: once the destructor returns
// nothing more reaches the owner's queue, which the owner may destroy next.
#include "NetTestSupport.h"

#include "platform/net/RoomClient.h"
#include "platform/net/WebSocketClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;
using tabrix::test::DevServerProcess;
using tabrix::test::MainQueue;

// The owner's queue, watched: a post made after the client is gone is counted, and each post
// lingers, so that the I/O thread is mostly inside one when the destructor runs.
struct WatchedOwner {
    struct Counts {
        std::atomic<bool> clientGone{false};
        std::atomic<int> inside{0};
        std::atomic<int> late{0};
        std::atomic<int> posts{0};
    };
    MainQueue queue;
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();

    platform::PostFn poster() {
        return [c = counts, post = queue.poster()](std::function<void()> fn) {
            ++c->inside;
            if (c->clientGone) ++c->late;
            ++c->posts;
            std::this_thread::sleep_for(1ms);
            post(std::move(fn));
            --c->inside;
        };
    }
};

struct ShutdownCase {
    const char* client;
    // Starts the client on the flooding server; the client lives as long as the result.
    std::function<std::shared_ptr<void>(int port, platform::PostFn post)> start;
};

TEST(ClientShutdown, NothingReachesTheOwnerOnceAClientIsDestroyed) {
    DevServerProcess server("../tests/platform/net/SocketScriptedServer.js", {"--mode", "flood"});
    ASSERT_GT(server.port(), 0) << server.error();
    const ShutdownCase cases[] = {
        {"Socket.IO client",
         [](int port, platform::PostFn post) {
             auto c = std::make_shared<platform::SocketIoClient>(std::move(post));
             EXPECT_TRUE(c->setAddress("ws", "127.0.0.1", port));
             c->on("tick", [](const platform::SocketIoClient::Json&) {});
             c->connect();
             return std::shared_ptr<void>(c);
         }},
        {"WebSocket client",
         [](int port, platform::PostFn post) {
             auto c = std::make_shared<platform::WebSocketClient>(std::move(post));
             platform::WebSocketClient* raw = c.get();
             c->onOpen([raw] { raw->sendText("40"); }); // the namespace join starts the flood
             c->connect("ws://127.0.0.1:" + std::to_string(port) + "/socket.io/?EIO=4&transport=websocket");
             return std::shared_ptr<void>(c);
         }},
        {"room client",
         [](int port, platform::PostFn post) {
             auto c = std::make_shared<platform::RoomClient>(std::move(post));
             EXPECT_TRUE(c->setUrl("ws://127.0.0.1:" + std::to_string(port) +
                                   "/socket.io/?EIO=4&transport=websocket"));
             platform::RoomIdentity id;
             id.userId = "ann";
             EXPECT_TRUE(c->connect(id));
             return std::shared_ptr<void>(c);
         }},
        {"HTTP client",
         [](int port, platform::PostFn post) {
             auto c = std::make_shared<platform::HttpClient>(std::move(post));
             for (int i = 0; i < 300; ++i)
                 c->get("http://127.0.0.1:" + std::to_string(port) + "/", [](platform::HttpResponse) {});
             return std::shared_ptr<void>(c);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client);
        for (int round = 0; round < 3; ++round) {
            WatchedOwner owner;
            auto client = c.start(server.port(), owner.poster());
            ASSERT_TRUE(owner.queue.runUntil([&] { return owner.counts->posts > 40; }, 10000ms));
            client.reset();
            EXPECT_EQ(owner.counts->inside, 0) << "a delivery was still being posted";
            owner.counts->clientGone = true;
            owner.queue.runFor(150ms);
            EXPECT_EQ(owner.counts->late, 0);
        }
    }
}

} // namespace
