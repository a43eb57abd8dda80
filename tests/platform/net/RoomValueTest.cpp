/*
 * These tests pin down the tagged JSON form of RoomValue from both sides. Values built by the make
 * functions are checked with isValid, written with toJson and compared with exact text, and text
 * is parsed and read back through fromJson. The writing and reading limits are tested separately,
 * with the same edges in both: a length of 4097, a fifth array level and integers of 2^53 are
 * refused. The helpers build nested and long arrays for those edges.
 */
#include "platform/net/RoomValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using platform::RoomQuat;
using platform::RoomValue;
using platform::RoomValueType;
using platform::RoomVec3;
using Json = RoomValue::Json;

// Wraps the int 1 in depth arrays from the inside out, so nested(0) is the bare int and nested(2)
// is an array holding an array holding it. The limit tests count depth this way: 4 passes, 5 does
// not.
RoomValue nested(int depth) {
    RoomValue v = RoomValue::makeInt(1);
    for (int i = 0; i < depth; ++i)
        v = RoomValue::makeArray({v});
    return v;
}

// Must stay byte for byte what nested(depth) dumps to, because the round trip compares the two at
// depth 4. For depth 1 it gives {"t":"array","v":[{"t":"int","v":1}]}.
std::string nestedText(int depth) {
    std::string s = R"({"t":"int","v":1})";
    for (int i = 0; i < depth; ++i)
        s = R"({"t":"array","v":[)" + s + "]}";
    return s;
}

// Puts the comma before each element except the first, so the text stays valid JSON for n = 0 and
// n = 1 as well.
std::string longArrayText(std::size_t n) {
    std::string s = R"({"t":"array","v":[)";
    for (std::size_t i = 0; i < n; ++i)
        s += std::string(i ? "," : "") + R"({"t":"bool","v":false})";
    return s + "]}";
}

// One value with its exact serialized text; spacing, field order and number spelling all count,
// since the dump is compared as a string.
struct RoundTrip {
    const char* name;
    RoomValue value;
    std::string wire;
};

TEST(RoomValue, WritesTheWireFormAndReadsItBack) {
    const RoomVec3 v{1.0f, -0.5f, 0.1f};
    // Floats are expected in the shortest digits that lead back to the same float: 0.1f is written
    // 0.1, not the longer 0.10000000149 that widening it to double would show, and 1/3 needs the
    // eight digits 0.33333334. Whole numbers lose their fraction (100), yet negative zero keeps
    // its sign as -0.0. With the type tag alongside, 100 can still be read back as a float or a
    // double.
    const std::vector<RoundTrip> cases = {
        {"null", RoomValue(), R"({"t":"null"})"},
        {"bool", RoomValue::makeBool(true), R"({"t":"bool","v":true})"},
        {"int min", RoomValue::makeInt(std::numeric_limits<std::int32_t>::min()),
         R"({"t":"int","v":-2147483648})"},
        {"int max", RoomValue::makeInt(std::numeric_limits<std::int32_t>::max()),
         R"({"t":"int","v":2147483647})"},
        {"long max", RoomValue::makeLong(RoomValue::kMaxLong), R"({"t":"long","v":9007199254740991})"},
        {"long min", RoomValue::makeLong(-RoomValue::kMaxLong), R"({"t":"long","v":-9007199254740991})"},
        {"float shortest", RoomValue::makeFloat(0.1f), R"({"t":"float","v":0.1})"},
        {"float third", RoomValue::makeFloat(1.0f / 3.0f), R"({"t":"float","v":0.33333334})"},
        {"float whole", RoomValue::makeFloat(100.0f), R"({"t":"float","v":100})"},
        {"float negative zero", RoomValue::makeFloat(-0.0f), R"({"t":"float","v":-0.0})"},
        {"float max", RoomValue::makeFloat(std::numeric_limits<float>::max()),
         R"({"t":"float","v":3.4028235e+38})"},
        {"float tiny", RoomValue::makeFloat(std::numeric_limits<float>::denorm_min()),
         R"({"t":"float","v":1e-45})"},
        {"double whole", RoomValue::makeDouble(100.0), R"({"t":"double","v":100})"},
        {"double fraction", RoomValue::makeDouble(0.1), R"({"t":"double","v":0.1})"},
        {"double 2^53", RoomValue::makeDouble(9007199254740992.0), R"({"t":"double","v":9007199254740992})"},
        {"double huge", RoomValue::makeDouble(1e300), R"({"t":"double","v":1e+300})"},
        {"string", RoomValue::makeString("Bronze \"8\" \xE2\x82\xAC"),
         R"({"t":"string","v":"Bronze \"8\" €"})"},
        {"empty string", RoomValue::makeString(""), R"({"t":"string","v":""})"},
        {"vec3", RoomValue::makeVec3(v), R"({"t":"vec3","v":[1,-0.5,0.1]})"},
        {"quat", RoomValue::makeQuat(RoomQuat{0.0f, 0.70710677f, 0.0f, 0.70710677f}),
         R"({"t":"quat","v":[0,0.70710677,0,0.70710677]})"},
        {"empty array", RoomValue::makeArray({}), R"({"t":"array","v":[]})"},
        {"array of vec3", RoomValue::makeArray({RoomValue::makeVec3(v), RoomValue::makeVec3({})}),
         R"({"t":"array","v":[{"t":"vec3","v":[1,-0.5,0.1]},{"t":"vec3","v":[0,0,0]}]})"},
        {"array of vec3 and float",
         RoomValue::makeArray({RoomValue::makeVec3(v), RoomValue::makeFloat(0.25f)}),
         R"({"t":"array","v":[{"t":"vec3","v":[1,-0.5,0.1]},{"t":"float","v":0.25}]})"},
        {"array mixed with null", RoomValue::makeArray({RoomValue(), RoomValue::makeString("uid")}),
         R"({"t":"array","v":[{"t":"null"},{"t":"string","v":"uid"}]})"},
        {"array 4 deep", nested(4), nestedText(4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_TRUE(c.value.isValid(&why)) << why;
        EXPECT_EQ(c.value.toJson().dump(), c.wire);
        // Reads the literal text rather than the dump just made, so a writer and a reader that
        // shared the same mistake could not hide it from each other.
        const auto back = RoomValue::fromJson(Json::parse(c.wire), why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(*back, c.value);
        EXPECT_EQ(back->type(), c.value.type());
    }
}

// Exactly kMaxStringBytes and kMaxArrayLength must pass both isValid and a full round trip. The
// refusal tests use 4097 for both, which pins the limits from the other side.
TEST(RoomValue, LimitsAreInclusive) {
    const std::string text(RoomValue::kMaxStringBytes, 'a');
    RoomValue::Array items(RoomValue::kMaxArrayLength, RoomValue::makeBool(false));
    for (const RoomValue& value : {RoomValue::makeString(text), RoomValue::makeArray(items)}) {
        std::string why;
        EXPECT_TRUE(value.isValid(&why)) << why;
        const auto back = RoomValue::fromJson(Json::parse(value.toJson().dump()), why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(*back, value);
    }
}

TEST(RoomValue, ReadsWhatAJavaScriptPeerMayWrite) {
    struct Case {
        const char* wire;
        RoomValue expected;
    };
    // Numbers are judged by value, not by spelling, so 1e3 is a good long. A float is rounded
    // before it is judged: 3.4028235e38 lies slightly above the largest float (about
    // 3.40282347e38) but rounds to it, so it is accepted. The double case is 2^64 - 1, too big for
    // a signed 64-bit integer, and becomes the nearest double, 2^64.
    const std::vector<Case> cases = {
        {R"({"v":7,"t":"int"})", RoomValue::makeInt(7)},   // field order is free
        {R"({"t":"int","v":5.0})", RoomValue::makeInt(5)}, // the same number to JavaScript
        {R"({"t":"long","v":1e3})", RoomValue::makeLong(1000)},
        {R"({"t":"float","v":3})", RoomValue::makeFloat(3.0f)},
        {R"({"t":"float","v":0.100000001})", RoomValue::makeFloat(0.1f)},
        {R"({"t":"float","v":-3.4028235e38})", RoomValue::makeFloat(-std::numeric_limits<float>::max())},
        {R"({"t":"double","v":18446744073709551615})", RoomValue::makeDouble(18446744073709551615.0)},
        {R"({"t":"vec3","v":[1.0,2,-3e-2]})", RoomValue::makeVec3({1.0f, 2.0f, -0.03f})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wire);
        std::string why;
        const auto v = RoomValue::fromJson(Json::parse(c.wire), why);
        ASSERT_TRUE(v) << why;
        EXPECT_EQ(*v, c.expected);
    }
}

TEST(RoomValue, RefusesWhatDoesNotFitItsTag) {
    // The long run of one letter doubles as a marker: the loop below searches the refusal reason
    // for SSSS.
    const std::string bigString = R"({"t":"string","v":")" + std::string(4097, 'S') + "\"}";
    // Every entry is well-formed JSON, so the refusal has to come from fromJson and not from the
    // parser. Integer entries sit one step outside the range, such as 2147483648 for int.
    // 18446744073709551615 guards against narrowing before the range check: cast to a signed
    // 64-bit number it would turn into -1, which fits an int. Extra fields are refused too, even a
    // v beside the null tag.
    const std::vector<std::string> cases = {
        "5",
        "[]",
        R"("int")",
        "null",
        R"({"v":1})",
        R"({"t":1,"v":1})",
        R"({"t":"char","v":1})",
        R"({"t":"INT","v":1})",
        R"({"t":"int","v":1,"x":0})",
        R"({"t":"null","v":null})",
        R"({"t":"int"})",
        R"({"t":"bool","v":1})",
        R"({"t":"bool","v":"true"})",
        R"({"t":"int","v":2147483648})",
        R"({"t":"int","v":-2147483649})",
        R"({"t":"int","v":1.5})",
        R"({"t":"int","v":"1"})",
        R"({"t":"int","v":true})",
        R"({"t":"int","v":18446744073709551615})",
        R"({"t":"long","v":9007199254740992})",
        R"({"t":"long","v":-9007199254740992})",
        R"({"t":"long","v":0.5})",
        R"({"t":"float","v":3.5e38})",
        R"({"t":"float","v":"1"})",
        R"({"t":"float","v":null})",
        R"({"t":"double","v":"1"})",
        R"({"t":"double","v":true})",
        R"({"t":"double","v":[1]})",
        R"({"t":"string","v":5})",
        R"({"t":"string","v":null})",
        bigString,
        R"({"t":"vec3","v":[1,2]})",
        R"({"t":"vec3","v":[1,2,3,4]})",
        R"({"t":"vec3","v":[1,"2",3]})",
        R"({"t":"vec3","v":1})",
        R"({"t":"vec3","v":[1,2,1e39]})",
        R"({"t":"vec3","v":{"x":1,"y":2,"z":3}})",
        R"({"t":"quat","v":[0,0,1]})",
        R"({"t":"quat","v":[0,0,0,null]})",
        R"({"t":"array","v":{}})",
        R"({"t":"array","v":[1]})",
        R"({"t":"array","v":[{"t":"int","v":"x"}]})",
        nestedText(5),
        longArrayText(4097),
    };
    for (const auto& text : cases) {
        // Cuts the trace to 80 characters, since the oversized entries run to thousands.
        SCOPED_TRACE(text.substr(0, 80));
        std::string why;
        EXPECT_FALSE(RoomValue::fromJson(Json::parse(text), why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(why.find("SSSS"), std::string::npos) << "the reason must not quote the content";
    }
}

// The make functions accept these values without complaint, so isValid is where a bad one is
// noticed before it is sent. It must also give a reason, again without quoting the content.
TEST(RoomValue, ValidityCheckCatchesWhatTheWireWouldRefuse) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The string cases break UTF-8 in different ways: FF can never occur, C0 AF is a two-byte
    // spelling of the one-byte slash, ED A0 80 encodes the surrogate U+D800, and E2 82 is a
    // three-byte sequence lacking its last byte. The last case hides a NaN two arrays down, so the
    // check has to descend into nested arrays instead of looking at the top level alone.
    const std::vector<std::pair<const char*, RoomValue>> cases = {
        {"long past 2^53", RoomValue::makeLong(RoomValue::kMaxLong + 1)},
        {"long below -2^53", RoomValue::makeLong(-RoomValue::kMaxLong - 1)},
        {"float NaN", RoomValue::makeFloat(nan)},
        {"double infinity", RoomValue::makeDouble(std::numeric_limits<double>::infinity())},
        {"vec3 infinity", RoomValue::makeVec3({0.0f, inf, 0.0f})},
        {"quat NaN", RoomValue::makeQuat({0.0f, 0.0f, 0.0f, nan})},
        {"string too long", RoomValue::makeString(std::string(4097, 'S'))},
        {"string not UTF-8", RoomValue::makeString("ab\xFF")},
        {"string overlong UTF-8", RoomValue::makeString("\xC0\xAF")},
        {"string surrogate", RoomValue::makeString("\xED\xA0\x80")},
        {"string cut short", RoomValue::makeString("\xE2\x82")},
        {"array too long", RoomValue::makeArray(RoomValue::Array(4097))},
        {"array 5 deep", nested(5)},
        {"bad value deep inside",
         RoomValue::makeArray({RoomValue::makeInt(1), RoomValue::makeArray({RoomValue::makeFloat(nan)})})},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        std::string why;
        EXPECT_FALSE(value.isValid(&why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(why.find("SSSS"), std::string::npos);
    }
    // Counterpart to the refusals: a four-byte sequence (F0 9F 8E B1, U+1F3B1) is proper UTF-8 and
    // must pass, so the check cannot simply turn away everything beyond three bytes.
    std::string why;
    EXPECT_TRUE(RoomValue::makeString("\xF0\x9F\x8E\xB1 ok").isValid(&why)) << why;
}

TEST(RoomValue, AccessorsGiveTheHeldKindOnly) {
    // 100.0 would convert to float or int32 without loss, which shows that as() matches the held
    // kind and never converts; a mismatch gives a null pointer.
    const RoomValue v = RoomValue::makeDouble(100.0);
    ASSERT_NE(v.as<double>(), nullptr);
    EXPECT_EQ(*v.as<double>(), 100.0);
    EXPECT_EQ(v.as<float>(), nullptr);
    EXPECT_EQ(v.as<std::int32_t>(), nullptr);
    EXPECT_NE(RoomValue::makeInt(1), RoomValue::makeLong(1)) << "same number, different kind";
    EXPECT_NE(RoomValue::makeFloat(1.0f), RoomValue::makeDouble(1.0));
    EXPECT_TRUE(RoomValue().isNull());
    EXPECT_STREQ(platform::roomValueTypeName(RoomValueType::Quat), "quat");

    platform::RoomProperties props{{"tbl", RoomValue::makeInt(0)},
                                   {"pooltype", RoomValue::makeString("8ballpool")}};
    // A lookup gives a pointer, null when the key is absent, so it is asserted here before the
    // next line dereferences it.
    ASSERT_NE(platform::findRoomProperty(props, "pooltype"), nullptr);
    EXPECT_EQ(*platform::findRoomProperty(props, "pooltype")->as<std::string>(), "8ballpool");
    EXPECT_EQ(platform::findRoomProperty(props, "missing"), nullptr);
}

} // namespace
