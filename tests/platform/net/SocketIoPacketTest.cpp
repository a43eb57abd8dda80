/*
 * Feeds literal packet texts to the Socket.IO and Engine.IO parsers and to the event encoder, then
 * checks the fields, error texts and exact bytes that come back. A refused Socket.IO text gives no
 * packet and a non-empty error, and the parser's second argument limits how deeply the JSON may
 * nest. The parser takes its text without the leading Engine.IO digit that the encoder writes. The
 * tests share no state and need no server.
 */
#include "platform/net/SocketIoPacket.h"

#include <gtest/gtest.h>

namespace {

using platform::SocketIoPacketType;
using Json = nlohmann::ordered_json;

TEST(SocketIoPacket, DecodesTheForms) {
    auto p = platform::parseSocketIoPacket(R"(0{"sid":"abc"})", 64);
    ASSERT_TRUE(p.packet) << p.error;
    EXPECT_EQ(p.packet->type, SocketIoPacketType::Connect);
    EXPECT_EQ(p.packet->data["sid"], "abc");

    p = platform::parseSocketIoPacket(R"(2["res",{"en":"HB","z":1,"a":2}])", 64);
    ASSERT_TRUE(p.packet) << p.error;
    EXPECT_EQ(p.packet->type, SocketIoPacketType::Event);
    // Sorted keys would dump as {"a":2,"en":"HB","z":1}, so comparing the exact text proves that
    // the order of arrival is kept.
    EXPECT_EQ(p.packet->data[1].dump(), R"({"en":"HB","z":1,"a":2})") << "field order kept";

    // After the type digit come the namespace, up to the comma, and then the ack id: type 2,
    // "/chat" and 12.
    p = platform::parseSocketIoPacket(R"(2/chat,12["x"])", 64);
    ASSERT_TRUE(p.packet) << p.error;
    EXPECT_EQ(p.packet->nsp, "/chat");
    EXPECT_EQ(p.packet->ackId, 12u);

    p = platform::parseSocketIoPacket(R"(51-["res",{"_placeholder":true,"num":0}])", 64);
    ASSERT_TRUE(p.packet) << p.error;
    EXPECT_EQ(p.packet->type, SocketIoPacketType::BinaryEvent);
    EXPECT_EQ(p.packet->attachments, 1);

    p = platform::parseSocketIoPacket("1", 64);
    ASSERT_TRUE(p.packet) << p.error;
    EXPECT_EQ(p.packet->type, SocketIoPacketType::Disconnect);

    p = platform::parseSocketIoPacket(R"(4{"message":"nope"})", 64);
    ASSERT_TRUE(p.packet) << p.error;
    EXPECT_EQ(p.packet->type, SocketIoPacketType::ConnectError);
}

TEST(SocketIoPacket, RefusesMalformedPackets) {
    // The outer array and the 100 inner ones make 101 levels, over the limit of 64, although every
    // bracket is matched.
    const std::string deep = "2[\"x\"," + std::string(100, '[') + std::string(100, ']') + "]";
    // Among these are an event array with no name, one whose name is a number, a binary event
    // without its attachment count and an ack id of 16 digits.
    const char* cases[] = {"",
                           "7",
                           "x",
                           "2",
                           "2[",
                           "2{}",
                           "2[]",
                           "2[7]",
                           "0[1]",
                           "5-[\"x\"]",
                           "5x-[]",
                           "3{}",
                           "21234567890123456[\"x\"]",
                           "2[\"x\",\"unterminated]"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const auto p = platform::parseSocketIoPacket(text, 64);
        EXPECT_FALSE(p.packet);
        EXPECT_FALSE(p.error.empty());
    }
    const auto p = platform::parseSocketIoPacket(deep, 64);
    EXPECT_FALSE(p.packet);
    EXPECT_NE(p.error.find("deeper"), std::string::npos);
}

TEST(SocketIoPacket, ARefusedPayloadSaysWhyWithoutQuotingIt) {
    // Columns count within the payload, without the packet's type digit. In the last row the
    // brackets at columns 1, 8, 13 and 14 use up the four allowed levels, so the one at column 15
    // is refused. 1e400 is beyond the range of a double.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"(2["res",{"en":"SP","data":{"chips":1e400}}])",
         "payload: number out of range at line 1, column 35"},
        {R"(2["res",{"password":"hunter2" x}])", "payload: syntax error while parsing object"},
        {R"(2["res",{"a":[[[1]]]}])", "payload: nested deeper than 4 levels at line 1, column 15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto p = platform::parseSocketIoPacket(c.text, 4);
        EXPECT_FALSE(p.packet);
        EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << p.error;
        EXPECT_EQ(p.error.find("hunter2"), std::string::npos) << p.error;
    }
}

TEST(SocketIoPacket, AWideObjectKeepsItsFieldOrderAndItsLastRepeatedValue) {
    // Keys run from k200000 down to k1, and then k7 comes again. The repeat must overwrite the
    // value in place: the size stays 200000, and k1 rather than k7 stays last.
    std::string text = R"(2["res",{)";
    for (int i = 200000; i > 0; --i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += R"("k7":"again"}])";
    const auto p = platform::parseSocketIoPacket(text, 4);
    ASSERT_TRUE(p.packet) << p.error;
    const Json& obj = p.packet->data[1];
    ASSERT_EQ(obj.size(), 200000u);
    EXPECT_EQ(obj.begin().key(), "k200000");
    EXPECT_EQ(obj["k7"], "again");
    EXPECT_EQ(std::prev(obj.end()).key(), "k1");
}

TEST(SocketIoPacket, DepthScanIgnoresBracketsInStrings) {
    // The array and the object make two levels. The escaped quote must not end the string, or the
    // two braces after it would count and raise the depth to four.
    EXPECT_TRUE(platform::jsonDepthWithin(R"(["[[[[[[", {"a":"{{{{\"{{"}])", 2));
    EXPECT_FALSE(platform::jsonDepthWithin("[[[", 2));
}

TEST(SocketIoPacket, ReadsTheEngineOpenPacket) {
    std::string error;
    auto open = platform::parseEngineIoOpen(
        R"({"sid":"e1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})", error);
    ASSERT_TRUE(open) << error;
    EXPECT_EQ(open->sid, "e1");
    EXPECT_EQ(open->pingInterval.count(), 25000);
    EXPECT_EQ(open->pingTimeout.count(), 20000);
    EXPECT_EQ(open->maxPayload, 1000000u);

    for (const char* bad : {"", "{", "[]", R"({"pingInterval":1,"pingTimeout":1})",
                            R"({"sid":"","pingInterval":1,"pingTimeout":1})",
                            R"({"sid":"a","pingInterval":"1","pingTimeout":1})",
                            R"({"sid":"a","pingInterval":-5,"pingTimeout":1})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(platform::parseEngineIoOpen(bad, error));
    }
}

TEST(SocketIoPacket, EncodesEventsWithFieldOrderKept) {
    Json payload = Json::object();
    payload["en"] = "SP";
    payload["data"] = Json{{"deviceId", "d"}, {"contact", "1"}};
    // The leading 42 is the Engine.IO message type 4 followed by the Socket.IO event type 2.
    EXPECT_EQ(platform::encodeSocketIoEvent("req", payload),
              R"(42["req",{"en":"SP","data":{"deviceId":"d","contact":"1"}}])");
    // Text that is not valid UTF-8 is replaced rather than thrown on.
    EXPECT_EQ(platform::encodeSocketIoEvent("req", Json("\xff")), "42[\"req\",\"\xEF\xBF\xBD\"]");
}

} // namespace
