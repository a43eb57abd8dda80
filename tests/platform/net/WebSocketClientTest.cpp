/*
 * Drives the WebSocket client against local server processes and checks what its callbacks report.
 * A test attaches a recorder, connects, then runs the queue until the recorder shows the expected
 * open, message or close. Besides echo, size limit and failed connects, it covers direct sends,
 * which bypass the usual send call and may come from another thread. Both a closed connection and
 * a connect that never succeeded are reported through the close callback.
 */
#include "NetTestSupport.h"

#include "platform/net/WebSocketClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tabrix::test::DevServerProcess;
using tabrix::test::MainQueue;

struct Received {
    std::vector<std::pair<std::string, bool>> messages;
    std::vector<platform::WebSocketClosed> closes;
    int opens = 0;

    // The callbacks keep a pointer to this object, so it must not be moved or copied elsewhere
    // after attaching. No lock guards the members; the tests read them between runs of the queue.
    void attach(platform::WebSocketClient& ws) {
        ws.onOpen([this] { ++opens; });
        ws.onMessage(
            [this](std::string data, bool binary) { messages.emplace_back(std::move(data), binary); });
        ws.onClose([this](const platform::WebSocketClosed& c) { closes.push_back(c); });
    }
};

TEST(WebSocketClient, TextAndBinaryRoundTripThenCleanClose) {
    DevServerProcess echo("test/badserver.js", {"--mode", "echo"});
    ASSERT_GT(echo.port(), 0) << echo.error();
    MainQueue queue;
    platform::WebSocketClient ws(queue.poster());
    Received got;
    got.attach(ws);

    ws.connect("ws://127.0.0.1:" + std::to_string(echo.port()) + "/any/path?x=1");
    // Waiting for a close as well makes a failed connect end the wait early, and gives the next
    // check a message to print.
    ASSERT_TRUE(queue.runUntil([&] { return got.opens == 1 || !got.closes.empty(); }));
    ASSERT_EQ(got.opens, 1) << got.closes.front().message;
    EXPECT_TRUE(ws.isOpen());

    ws.sendText("hello");
    // The length is explicit because the first byte is zero; a plain C string would end there and
    // send nothing.
    ws.sendBinary(std::string("\x00\x01\xff", 3));
    ASSERT_TRUE(queue.runUntil([&] { return got.messages.size() == 2; }));
    EXPECT_EQ(got.messages[0], std::make_pair(std::string("hello"), false));
    EXPECT_EQ(got.messages[1], std::make_pair(std::string("\x00\x01\xff", 3), true));

    ws.close();
    ASSERT_TRUE(queue.runUntil([&] { return !got.closes.empty(); }));
    EXPECT_FALSE(got.closes[0].error) << got.closes[0].message;
    EXPECT_TRUE(got.closes[0].wasOpen);
    EXPECT_FALSE(ws.isOpen());
}

TEST(WebSocketClient, OversizedMessageClosesWithAnError) {
    DevServerProcess echo("test/badserver.js", {"--mode", "echo"});
    ASSERT_GT(echo.port(), 0) << echo.error();
    MainQueue queue;
    platform::WebSocketOptions options;
    options.maxMessageSize = 1024;
    platform::WebSocketClient ws(queue.poster(), nullptr, options);
    Received got;
    got.attach(ws);
    ws.connect("ws://127.0.0.1:" + std::to_string(echo.port()) + "/");
    ASSERT_TRUE(queue.runUntil([&] { return got.opens == 1; }));
    ws.sendText(std::string(4096, 'x')); // echoed back over the cap
    ASSERT_TRUE(queue.runUntil([&] { return !got.closes.empty(); }));
    EXPECT_TRUE(got.closes[0].error);
    EXPECT_NE(got.closes[0].message.find("exceeds 1024 bytes"), std::string::npos) << got.closes[0].message;
    EXPECT_TRUE(got.messages.empty());
}

// Message `i` of a sender: its tag, its number, and filler up to a size that cycles through every
// length form of a frame and through frames large enough to fill the socket.
std::string numbered(char tag, int i) {
    // A WebSocket frame holds a length up to 125 in its first length field, 126 to 65535 in 16
    // more bits, and larger ones in 64 bits, so the sizes sit on both sides of each border.
    constexpr std::size_t sizes[] = {3, 125, 126, 65535, 65536, 300000};
    std::string text = std::string(1, tag) + std::to_string(i) + ":";
    // max keeps resize from cutting the tag and number: "d12:" has 4 characters but its size entry
    // is 3, so it stays whole. For i = 1 the text is "d1:" and 122 times 'b'.
    text.resize(std::max(text.size(), sizes[i % std::size(sizes)]), static_cast<char>('a' + i % 26));
    return text;
}

TEST(WebSocketClient, DirectSendsKeepEveryFrameWholeAndInOrder) {
    // The server pings every 2 ms, so the client's pongs go out amid the flood; one cut into a
    // frame, or two frames mixed, and the server closes with a protocol error.
    DevServerProcess echo("test/badserver.js", {"--mode", "pingecho"});
    ASSERT_GT(echo.port(), 0) << echo.error();
    MainQueue queue;
    platform::WebSocketClient ws(queue.poster());
    Received got;
    got.attach(ws);
    // The sender can be taken before connecting. It returns false until the connection is open and
    // direct sends are allowed, and again after close().
    const auto direct = ws.directSend();
    EXPECT_FALSE(direct("before connecting"));

    ws.connect("ws://127.0.0.1:" + std::to_string(echo.port()) + "/");
    ASSERT_TRUE(queue.runUntil([&] { return got.opens == 1 || !got.closes.empty(); }));
    ASSERT_EQ(got.opens, 1) << got.closes.front().message;
    EXPECT_FALSE(direct("not allowed yet"));
    ws.allowDirectSends(1 << 20);
    EXPECT_FALSE(direct(std::string((1 << 20) + 1, 'x'))) << "over the limit goes the usual way";

    constexpr int kEach = 60;
    // The thread captures locals by reference and must be joined before the test returns. Only
    // EXPECT is used until the join, since an ASSERT that returned early would destroy a running
    // std::thread and end the process.
    std::thread other([&] {
        for (int i = 0; i < kEach; ++i)
            EXPECT_TRUE(direct(numbered('d', i)));
    });
    for (int i = 0; i < kEach; ++i) {
        ws.sendText(numbered('o', i));
        if (i % 4 == 0) {
            EXPECT_TRUE(direct(numbered('m', i)));
        }
    }
    other.join();
    // Two full senders give 120 messages and every fourth i gives 15 more, (60 + 3) / 4, so 135 in
    // all.
    const std::size_t expected = 2 * kEach + (kEach + 3) / 4;
    ASSERT_TRUE(
        queue.runUntil([&] { return got.messages.size() == expected || !got.closes.empty(); }, 15000ms));
    ASSERT_TRUE(got.closes.empty()) << got.closes.front().message;

    // Messages of different senders may interleave freely, so order is checked within each tag
    // only.
    std::map<char, std::vector<std::string>> bySender;
    for (const auto& [text, binary] : got.messages) {
        EXPECT_FALSE(binary);
        bySender[text[0]].push_back(text);
    }
    for (const auto& [tag, texts] : bySender) {
        SCOPED_TRACE(std::string(1, tag));
        // Sender 'm' used only multiples of 4, so its message k = 3 must equal numbered('m', 12).
        const int step = tag == 'm' ? 4 : 1;
        ASSERT_EQ(texts.size(), static_cast<std::size_t>((kEach + step - 1) / step));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing texts of up to 300000
        // characters.
        for (std::size_t k = 0; k < texts.size(); ++k)
            EXPECT_TRUE(texts[k] == numbered(tag, static_cast<int>(k) * step))
                << "message " << k << " differs";
    }

    ws.close();
    EXPECT_FALSE(direct("after close"));
    ASSERT_TRUE(queue.runUntil([&] { return !got.closes.empty(); }));
    EXPECT_FALSE(got.closes[0].error) << got.closes[0].message;
}

TEST(WebSocketClient, EveryFailedConnectEndsInOneClose) {
    MainQueue queue;
    platform::WebSocketOptions options;
    options.connectTimeout = 500ms;
    platform::WebSocketClient ws(queue.poster(), nullptr, options);
    Received got;
    got.attach(ws);
    DevServerProcess http("src/main.js", {"--quiet"}); // answers 404 to a WebSocket upgrade elsewhere
    ASSERT_GT(http.port(), 0) << http.error();

    const std::pair<std::string, const char*> cases[] = {
        {"ws://127.0.0.1:1/", "cannot connect"},
        {"wss://127.0.0.1/", "not supported yet"},
        {"http://127.0.0.1/", "not a ws address"},
        {"ws://127.0.0.1:" + std::to_string(http.port()) + "/not-a-socket", "handshake"},
    };
    for (const auto& [url, part] : cases) {
        SCOPED_TRACE(url);
        // One client serves all the cases, so old closes must go or the next wait would end at
        // once. The opens counter is kept, and its final check covers every case.
        got.closes.clear();
        ws.connect(url);
        ASSERT_TRUE(queue.runUntil([&] { return !got.closes.empty(); }));
        queue.runFor(50ms);
        ASSERT_EQ(got.closes.size(), 1u);
        EXPECT_TRUE(got.closes[0].error);
        EXPECT_FALSE(got.closes[0].wasOpen);
        EXPECT_NE(got.closes[0].message.find(part), std::string::npos) << got.closes[0].message;
    }
    EXPECT_EQ(got.opens, 0);
}

} // namespace
