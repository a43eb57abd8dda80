// Match event payloads in their C++ form: every kind reads back what it writes, and a value of
// another shape is refused rather than half read.
#include "game/multiplayer/RoomPayload.h"

#include "platform/net/RoomValue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Quaternion;
using engine::Vector3;
using game::RoomPayload;
using game::RoomPayloadKind;
using platform::RoomValue;

// Each value goes through encode and then decode, and must come back equal.
TEST(RoomPayload, EveryKindReadsBackWhatItWrites) {
    // The loop covers just the alternatives listed here, so a new payload kind needs its own
    // entry. The entries may stand in another order than the kinds, since each one's kind is taken
    // from the value itself.
    const RoomPayload::Args cases[] = {
        std::tuple<>{},
        std::tuple<bool>{true},
        std::tuple<int>{-15},
        std::tuple<float>{12.5f},
        std::tuple<Vector3>{Vector3{-6, 6, 1}},
        std::tuple<Quaternion>{Quaternion{0, 0.6f, 0, 0.8f}},
        std::tuple<std::string, std::string>{"u-ann", "Ann"},
        std::tuple<std::vector<Vector3>>{std::vector<Vector3>{{1, 2, 3}, {0.5f, 0, -0.25f}, {0, 0, 0}}},
        std::tuple<Vector3, float>{Vector3{0, -200, 0}, -200.0f},
        std::tuple<Vector3, Vector3, float>{Vector3{1, 2, 3}, Vector3{3, 2, 1}, 0.5f},
    };
    for (const auto& args : cases) {
        // The kind is the variant's index, so the alternatives of Args and the enumerators of
        // RoomPayloadKind must keep the same order. A kind inserted in only one of them would have
        // decode look for the wrong shape.
        const auto kind = static_cast<RoomPayloadKind>(args.index());
        SCOPED_TRACE(RoomPayload::describe(kind));
        const RoomValue wire = RoomPayload::encode(args);
        const std::optional<RoomPayload::Args> back = RoomPayload::decode(kind, wire);
        // An assert rather than an expect, because the next check dereferences the optional.
        ASSERT_TRUE(back.has_value()) << wire.toJson().dump();
        // Variant equality compares the alternative held as well as its contents, and the floats
        // must match exactly, with no tolerance.
        EXPECT_TRUE(*back == args) << wire.toJson().dump();
    }
}

// The near misses matter most here: numbers of another width, arrays one element short or long,
// and the right elements in the wrong order.
TEST(RoomPayload, AValueOfAnotherShapeIsRefused) {
    auto v3 = [](float x) { return RoomValue::makeVec3({x, 0, 0}); };
    // Numbers are not converted even when the value would fit: the long 11 and the float 11 are
    // both refused as an int. A snapshot of three vectors passes the round trip above, while none,
    // four, or three elements with a float among them are refused.
    const struct Case {
        const char* what;
        RoomPayloadKind kind;
        RoomValue value;
    } cases[] = {
        {"none with a value", RoomPayloadKind::None, RoomValue::makeBool(false)},
        {"bool as int", RoomPayloadKind::Bool, RoomValue::makeInt(1)},
        {"int as long", RoomPayloadKind::Int, RoomValue::makeLong(11)},
        {"int as float", RoomPayloadKind::Int, RoomValue::makeFloat(11)},
        {"float as double", RoomPayloadKind::Float, RoomValue::makeDouble(0.5)},
        {"vec3 as quat", RoomPayloadKind::Vec3, RoomValue::makeQuat({0, 0, 0, 1})},
        {"quat as vec3", RoomPayloadKind::Quat, v3(1)},
        {"hello with one string", RoomPayloadKind::UserIdAndName,
         RoomValue::makeArray({RoomValue::makeString("u-peer")})},
        {"hello with a number", RoomPayloadKind::UserIdAndName,
         RoomValue::makeArray({RoomValue::makeString("u-peer"), RoomValue::makeInt(7)})},
        {"empty snapshot", RoomPayloadKind::BallSnapshot, RoomValue::makeArray({})},
        {"snapshot of 4 vectors", RoomPayloadKind::BallSnapshot,
         RoomValue::makeArray({v3(1), v3(2), v3(3), v3(4)})},
        {"snapshot with a float", RoomPayloadKind::BallSnapshot,
         RoomValue::makeArray({v3(1), RoomValue::makeFloat(2), v3(3)})},
        {"snapshot as one vector", RoomPayloadKind::BallSnapshot, v3(1)},
        {"pull without its value", RoomPayloadKind::Vec3AndFloat, RoomValue::makeArray({v3(1)})},
        {"pull in the wrong order", RoomPayloadKind::Vec3AndFloat,
         RoomValue::makeArray({RoomValue::makeFloat(1), v3(1)})},
        {"pull line with a double", RoomPayloadKind::TwoVec3AndFloat,
         RoomValue::makeArray({v3(1), v3(3), RoomValue::makeDouble(0.5)})},
        {"pull line of 4", RoomPayloadKind::TwoVec3AndFloat,
         RoomValue::makeArray({v3(1), v3(3), RoomValue::makeFloat(0.5f), RoomValue::makeFloat(0.5f)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Refusal is an empty optional, so a caller never gets a payload filled up to the element
        // that failed.
        EXPECT_FALSE(RoomPayload::decode(c.kind, c.value).has_value());
    }
}

} // namespace
