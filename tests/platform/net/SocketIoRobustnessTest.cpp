/*
 * Runs a real Socket.IO client against a scripted server that misbehaves in a chosen way, and
 * checks which events the owner sees. Each run starts its own server process, and the test drives
 * the client's events by running the queue until a condition holds or time is up. Fatal faults
 * must give exactly one error, with a close only if the connection had opened; junk packets must
 * give neither.
 */
#include "NetTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using tabrix::test::DevServerProcess;
using tabrix::test::EventLog;
using tabrix::test::MainQueue;

// Runs the client against one mode of the misbehaving server until `done` or a time-out.
struct BadServerRun {
    explicit BadServerRun(const std::string& mode, std::size_t maxPacket = 1024 * 1024)
        : server("test/badserver.js", {"--mode", mode}) {
        platform::SocketIoOptions o;
        o.connectTimeout = 700ms;
        // Longer than the 3000 ms the tests wait, so a second attempt cannot add events to the
        // counts.
        o.reconnectDelay = 5000ms; // one attempt per test
        o.maxPacketBytes = maxPacket;
        client = std::make_unique<platform::SocketIoClient>(queue.poster(), nullptr, o);
        log.listen(*client, {"open", "error", "close", "res"});
    }

    // ASSERT macros need a function that returns void, so these checks cannot sit in the
    // constructor. A failure here leaves only start(); the test itself goes on to its own wait.
    void start() {
        ASSERT_GT(server.port(), 0) << server.error();
        ASSERT_TRUE(client->setAddress("ws", "127.0.0.1", server.port()));
        client->connect();
    }

    // Members are destroyed in reverse order, so the client goes before the queue whose poster it
    // was given.
    DevServerProcess server;
    MainQueue queue;
    std::unique_ptr<platform::SocketIoClient> client;
    EventLog log;
};

struct FailureCase {
    const char* mode;
    bool opens;          // the namespace opens before things go wrong
    const char* message; // part of the "error" message
};

TEST(SocketIoRobustness, MisbehavingServersEndInAnErrorNotACrash) {
    const FailureCase cases[] = {
        {"silent", false, "connect timed out after 700 ms"},
        {"badopen", false, "bad Engine.IO open packet"},
        {"sioerror", false, "connect refused by server: not authorized"},
        {"noping", true, "ping timeout"},
        {"oversized", true, "exceeds 65536 bytes"},
        {"midframe", true, "connection lost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        BadServerRun run(c.mode, 64 * 1024);
        run.start();
        ASSERT_TRUE(run.queue.runUntil([&] { return run.log.count("error") > 0; }, 3000ms))
            << run.log.names();
        // The extra time lets a duplicate error or a late close arrive before the exact counts are
        // checked.
        run.queue.runFor(50ms);
        EXPECT_EQ(run.log.count("open"), c.opens ? 1 : 0) << run.log.names();
        EXPECT_EQ(run.log.count("close"), c.opens ? 1 : 0) << run.log.names();
        EXPECT_EQ(run.log.count("error"), 1) << run.log.names();
        EXPECT_NE(run.log.last("error")["message"].get<std::string>().find(c.message), std::string::npos)
            << run.log.names();
        EXPECT_FALSE(run.client->isOpen());
        EXPECT_TRUE(run.log.count("res") == 0) << run.log.names();
    }
}

TEST(SocketIoRobustness, MalformedPacketsAreSkippedAndTheConnectionLives) {
    BadServerRun run("malformed");
    run.start();
    // The good event after the junk arrives, and the ping after it is still answered.
    ASSERT_TRUE(run.queue.runUntil([&] { return run.log.count("res") == 2; }, 3000ms)) << run.log.names();
    // Index 0 is the open event, so index 1 shows that nothing from the junk was reported before
    // the good event.
    EXPECT_EQ(run.log.events[1].second["en"], "OK") << run.log.names();
    EXPECT_EQ(run.log.last("res")["en"], "PONGED");
    EXPECT_EQ(run.log.count("error"), 0) << run.log.names();
    EXPECT_EQ(run.log.count("close"), 0) << run.log.names();
    EXPECT_TRUE(run.client->isOpen());
}

} // namespace
