// Closing a connection, and what the log says about how it ended.
#include "NetTestSupport.h"
#include "platform/log/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using tabrix::test::DevServerProcess;
using tabrix::test::EventLog;
using tabrix::test::MainQueue;
using Json = platform::SocketIoClient::Json;

int linesWith(const tabrix_test::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.lines())
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// A client on one mode of the scripted server, open and listening.
struct ScriptedRun {
    ScriptedRun(const std::string& mode, std::chrono::milliseconds connectTimeout)
        : server("../tests/platform/net/SocketScriptedServer.js", {"--mode", mode}) {
        platform::SocketIoOptions o;
        o.connectTimeout = connectTimeout; // also the close handshake's limit
        o.reconnectDelay = 200ms;
        o.maxPacketBytes = 64 * 1024;
        client = std::make_unique<platform::SocketIoClient>(queue.poster(), nullptr, o);
        events.listen(*client, {"open", "error", "close"});
    }
    bool open() {
        if (server.port() <= 0 || !client->setAddress("ws", "127.0.0.1", server.port())) return false;
        client->connect();
        return queue.runUntil([&] { return events.count("open") == 1; }, 5000ms);
    }

    tabrix_test::LogCapture log;
    DevServerProcess server;
    MainQueue queue;
    std::unique_ptr<platform::SocketIoClient> client;
    EventLog events;
};

TEST(SocketIoClose, AStalledServerDoesNotKeepTheConnectionOpenWhileItIsClosed) {
    // The close handshake with a stopped server would wait its whole minute.
    ScriptedRun run("freeze", 60000ms);
    ASSERT_TRUE(run.open()) << run.server.error() << run.events.names();
    run.queue.runFor(200ms); // the server has stopped by now

    run.client->close();
    EXPECT_FALSE(run.client->isOpen());
    run.client->emit("req", Json{{"en", "MP"}});
    EXPECT_EQ(linesWith(run.log, "emit 'req' refused: the connection is not open"), 1) << run.log.text();
    ASSERT_TRUE(run.queue.runUntil([&] { return run.events.count("close") == 1; }, 5000ms))
        << run.events.names();
    EXPECT_EQ(run.events.last("close")["reason"], "closed by client");

    // Asking for a connection again gives the stalled close up and connects at once.
    run.client->connect();
    ASSERT_TRUE(run.queue.runUntil([&] { return run.events.count("open") == 2; }, 5000ms))
        << run.events.names();
    EXPECT_EQ(run.events.count("close"), 1) << "the old connection is reported closed once";
    EXPECT_EQ(run.events.count("error"), 0) << run.events.names();
    EXPECT_EQ(linesWith(run.log, "connection closed"), 1) << run.log.text();
    EXPECT_EQ(linesWith(run.log, "connection closed: closed by client (given up for a new connection)"), 1)
        << run.log.text();
}

struct EndCase {
    const char* mode;
    bool clientCloses; // the client starts the close; the server then misbehaves
    const char* cause;
};

TEST(SocketIoClose, TheLogNamesWhatReallyEndedTheConnectionOnce) {
    const EndCase cases[] = {
        // A reset may reach the client as the reset or as the end of the stream, as it happens.
        {"reset", false, "connection closed: connection lost: "},
        {"oversized", false, "connection closed: incoming message exceeds 65536 bytes"},
        {"resetonclose", true, "connection closed: closed by client (connection lost: "},
        {"oversizedonclose", true,
         "connection closed: closed by client (incoming message exceeds 65536 bytes)"},
        {"freezeonclose", true, "connection closed: closed by client (close handshake timed out)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ScriptedRun run(c.mode, 700ms);
        ASSERT_TRUE(run.open()) << run.server.error() << run.events.names();
        run.client->markNotConnected();
        if (c.clientCloses) run.client->close();
        ASSERT_TRUE(run.queue.runUntil([&] { return linesWith(run.log, "connection closed") > 0; }, 5000ms))
            << run.log.text();
        run.queue.runFor(100ms);
        EXPECT_EQ(linesWith(run.log, "connection closed"), 1) << run.log.text();
        EXPECT_EQ(linesWith(run.log, c.cause), 1) << run.log.text();
        EXPECT_EQ(run.log.text().find("Operation canceled"), std::string::npos) << run.log.text();
        EXPECT_EQ(run.events.count("close"), 1) << run.events.names();
        if (c.clientCloses) {
            EXPECT_EQ(run.events.last("close")["reason"], "closed by client");
            EXPECT_EQ(run.events.count("error"), 0) << "nothing more of a connection the owner closed";
        }
    }
}

} // namespace
