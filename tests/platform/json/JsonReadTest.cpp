/*
 * Checks the lenient reading of JSON values, where a number or boolean may arrive as itself or as
 * text, and the writing of floating-point numbers as short text. A conversion that does not fit
 * gives an empty optional instead of a default, so callers can tell a real 0 or false from
 * unusable input. Field lookup likewise reports absence on values that are not objects.
 */
#include "platform/json/JsonRead.h"
#include "platform/json/FloatText.h"

#include <gtest/gtest.h>

namespace {

using platform::Json;
using platform::JsonRead;

TEST(JsonReadTest, ValuesReadTheSameAsNumbersOrAsText) {
    // An empty optional means that the conversion must refuse the value.
    struct Case {
        const char* json;
        const char* text;
        std::optional<double> number;
        std::optional<int> integer;
        std::optional<bool> boolean;
    };
    // Text keeps its outer spaces, while the number readers ignore them: " -3 " reads as -3. Whole
    // floats are still no integers, so 1.5e3 gives 1500 as a double and nothing as an int.
    // 99999999999 is beyond a 32-bit int but fits a double, and 1e999 overflows even that.
    const Case cases[] = {
        {R"(1000)", "1000", 1000, 1000, std::nullopt},
        {R"("1000")", "1000", 1000, 1000, std::nullopt},
        {R"("\"12.5\"")", "12.5", 12.5, std::nullopt, std::nullopt},
        {R"(" -3 ")", " -3 ", -3, -3, std::nullopt},
        {R"("+7")", "+7", 7, 7, std::nullopt},
        {R"(1.5e3)", "1500.0", 1500, std::nullopt, std::nullopt},
        {R"(true)", "true", std::nullopt, std::nullopt, true},
        {R"("False")", "False", std::nullopt, std::nullopt, false},
        {R"("TRUE")", "TRUE", std::nullopt, std::nullopt, true},
        {R"("1")", "1", 1, 1, std::nullopt}, // 1 is not a boolean
        {R"("12,5")", "12,5", std::nullopt, std::nullopt, std::nullopt},
        {R"("1e999")", "1e999", std::nullopt, std::nullopt, std::nullopt},
        {R"("NaN")", "NaN", std::nullopt, std::nullopt, std::nullopt},
        {R"("inf")", "inf", std::nullopt, std::nullopt, std::nullopt},
        {R"("")", "", std::nullopt, std::nullopt, std::nullopt},
        {R"("99999999999")", "99999999999", 99999999999.0, std::nullopt, std::nullopt},
        {R"(null)", "null", std::nullopt, std::nullopt, std::nullopt},
        // Escapes are decoded before the quotes are trimmed, so inner quotes survive.
        {R"("say \"hi\"")", "say \"hi", std::nullopt, std::nullopt, std::nullopt},
        {R"("a\\b")", "a\\b", std::nullopt, std::nullopt, std::nullopt},
        {R"("\u20b9")", "\xe2\x82\xb9", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const Json v = Json::parse(c.json);
        EXPECT_EQ(JsonRead::text(v), c.text);
        // Comparing optionals checks presence as well as value, so a wrongly accepted input fails
        // too.
        EXPECT_EQ(JsonRead::toDouble(v), c.number);
        EXPECT_EQ(JsonRead::toInt(v), c.integer);
        EXPECT_EQ(JsonRead::toBool(v), c.boolean);
    }
}

TEST(JsonReadTest, FieldsOfNonObjectsAreAbsent) {
    EXPECT_EQ(JsonRead::field(Json::array({1}), "x"), nullptr);
    EXPECT_EQ(JsonRead::field(Json("x"), "x"), nullptr);
    EXPECT_FALSE(JsonRead::has(Json::object(), "x"));
    // A field holding null is present, unlike a missing one.
    EXPECT_TRUE(JsonRead::has(Json{{"x", nullptr}}, "x"));
}

TEST(FloatTextTest, ShortestSinglePrecisionFormWithoutTrailingZero) {
    EXPECT_EQ(platform::FloatText::shortest(1.0f), "1");
    EXPECT_EQ(platform::FloatText::shortest(1.5f), "1.5");
    EXPECT_EQ(platform::FloatText::shortest(0.1f), "0.1");
    // The sign of negative zero is dropped.
    EXPECT_EQ(platform::FloatText::shortest(-0.0f), "0");
    EXPECT_EQ(platform::FloatText::shortest(100.0), "100");
    // Widened to double, 6.08f is about 6.0799999; the JSON number has to be built from the short
    // text to print as 6.08.
    EXPECT_EQ(platform::FloatText::number(6.08f).dump(), "6.08");
    // The library prints a floating -2 as "-2.0", so whole values must be stored as integers. 1e20
    // is too big for a 64-bit integer and stays floating.
    EXPECT_EQ(platform::FloatText::number(-2.0f).dump(), "-2");
    EXPECT_EQ(platform::FloatText::number(1e20f).dump(), "1e+20");
}

TEST(FloatTextTest, GeneralFormForPeopleKeepsWholeNumbersWhole) {
    struct Case {
        double value;
        const char* text;
    };
    // The shortest form writes 100000 as "1e+05"; amounts on screen never do.
    for (const Case c : {Case{100000, "100000"}, Case{1234567, "1234567"}, Case{2.5, "2.5"}, Case{10, "10"},
                         Case{0.1, "0.1"}, Case{-0.0, "0"}, Case{460.5, "460.5"}, Case{1e15, "1e+15"}})
        EXPECT_EQ(platform::FloatText::general(c.value), c.text) << c.value;
}

} // namespace
