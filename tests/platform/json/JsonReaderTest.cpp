/*
 * Checks a JSON reader that enforces limits on size, nesting and repeated keys, and reports
 * failure through a JsonReadError instead of a value. The fault table runs through both the sorted
 * and the ordered object types, since both must fail alike. Further tests compare accepted
 * documents with the library's own result, pin down what a repeated key does, and read files at
 * the edge of the limit. The last one covers the helpers that shorten values for messages.
 */
#include "platform/json/JsonReader.h"

#include "platform/prefs/TestDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using platform::JsonLimits;
using platform::JsonReader;
using platform::JsonReadError;
using Kind = JsonReadError::Kind;

// A null message leaves the wording open: such a case checks the kind, the length and the absence
// of quoted input.
struct FaultCase {
    const char* name;
    std::string text;
    JsonLimits limits;
    Kind kind;
    const char* message; // the whole error line
};

TEST(JsonReader, EveryFaultEndsInOneLineThatNamesItsPlaceAndQuotesNothing) {
    const JsonLimits plain{};
    // The values are the size limit in bytes, the deepest nesting allowed and, where given,
    // whether repeated keys are refused.
    const JsonLimits shallow{1024, 3};
    const JsonLimits strict{1024, 8, true};
    // Places count from 1 and point at the offending token: in "[[[[1]]]]" the fourth bracket, at
    // column 4, opens the level beyond 3. In the password case column 25 is the stray x, not the
    // value before it. The size case holds 1026 bytes against a limit of 1024.
    const FaultCase cases[] = {
        {"number out of range", "{\"a\": [1,\n  1e400]}", plain, Kind::OutOfRange,
         "number out of range at line 2, column 3"},
        {"negative out of range", "[-1e400]", plain, Kind::OutOfRange,
         "number out of range at line 1, column 2"},
        {"syntax error keeps the secret out", R"({"password": "hunter22" x})", plain, Kind::Syntax,
         "syntax error while parsing object - invalid literal; expected '}' at line 1, column 25"},
        {"bad literal", R"([secretword])", plain, Kind::Syntax, nullptr},
        {"truncated", R"({"a": [1, 2)", plain, Kind::Syntax, nullptr},
        {"trailing text", R"({} {})", plain, Kind::Syntax, nullptr},
        {"empty", "", plain, Kind::Syntax, nullptr},
        {"one level too deep", "[[[[1]]]]", shallow, Kind::TooDeep,
         "nested deeper than 3 levels at line 1, column 4"},
        {"deep objects", R"({"a":{"b":{"c":{"d":1}}}})", shallow, Kind::TooDeep,
         "nested deeper than 3 levels at line 1, column 16"},
        {"a hundred thousand deep", std::string(100000, '['), plain, Kind::TooDeep,
         "nested deeper than 64 levels at line 1, column 65"},
        {"over the size", std::string(1025, ' ') + "1", strict, Kind::TooLarge, "larger than 1 KiB"},
        {"repeated key", R"({"k": 1, "k": 2})", strict, Kind::DuplicateKey, "duplicate key \"k\""},
        {"repeated long key", "{\"" + std::string(500, 'k') + "\": 1, \"" + std::string(500, 'k') + "\": 2}",
         JsonLimits{4096, 8, true}, Kind::DuplicateKey,
         "duplicate key \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool ordered : {false, true}) {
            // A fresh error for each parse keeps the kind left by an earlier run from satisfying
            // the check.
            JsonReadError error;
            const bool parsed =
                ordered ? JsonReader::parse<nlohmann::ordered_json>(c.text, c.limits, error).has_value()
                        : JsonReader::parse<nlohmann::json>(c.text, c.limits, error).has_value();
            EXPECT_FALSE(parsed);
            EXPECT_EQ(error.kind, c.kind);
            if (c.message) {
                EXPECT_EQ(error.text(), c.message);
            }
            EXPECT_EQ(error.text().find("hunter22"), std::string::npos) << error.text();
            EXPECT_EQ(error.text().find("secretword"), std::string::npos) << error.text();
            // Bounds the line even when the input itself supplies a 500-character key.
            EXPECT_LE(error.text().size(), 200u);
        }
    }
}

// The innermost array sits at level 5 (two objects, then three arrays), exactly the limit given,
// so an off-by-one in the depth count fails here. The large integer is 2^64 - 1, which fits only
// an unsigned 64-bit value.
TEST(JsonReader, WithinItsLimitsADocumentReadsAsTheLibraryReadsIt) {
    const std::string text =
        R"({"z": [1, -2, 3.5, 18446744073709551615, "s\u00e9\"", true, null, {}, []], "a": {"b": [[[1]]]}})";
    JsonReadError error;
    const auto sorted = JsonReader::parse<nlohmann::json>(text, JsonLimits{1024, 5}, error);
    ASSERT_TRUE(sorted) << error.text();
    EXPECT_EQ(*sorted, nlohmann::json::parse(text));
    const auto ordered = JsonReader::parse<nlohmann::ordered_json>(text, JsonLimits{1024, 5}, error);
    ASSERT_TRUE(ordered) << error.text();
    // Comparing dumps checks the order of the fields along with their values.
    EXPECT_EQ(ordered->dump(), nlohmann::ordered_json::parse(text).dump());
    EXPECT_EQ(ordered->begin().key(), "z");
}

TEST(JsonReader, ARepeatedKeyTakesTheLastValueInTheFirstPlaceUnlessRefused) {
    // Past the size at which ordered objects get an index, and before it.
    for (int keys : {3, 40}) {
        SCOPED_TRACE(keys);
        std::string text = "{";
        for (int i = 0; i < keys; ++i)
            text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
        // With 3 keys the text is k0, k1, k2 and then k1 again; the result must have 3 fields,
        // with "last" in second place.
        text += "\"k1\": \"last\"}";
        JsonReadError error;
        const auto ordered = JsonReader::parse<nlohmann::ordered_json>(text, JsonLimits{}, error);
        ASSERT_TRUE(ordered) << error.text();
        EXPECT_EQ(ordered->size(), static_cast<std::size_t>(keys));
        EXPECT_EQ((*ordered)["k1"], "last");
        EXPECT_EQ(std::next(ordered->begin()).key(), "k1");
        const auto sorted = JsonReader::parse<nlohmann::json>(text, JsonLimits{}, error);
        ASSERT_TRUE(sorted);
        EXPECT_EQ((*sorted)["k1"], "last");
        // The same text with the third limit set must fail for both object types, and the error
        // names the repeated key.
        for (bool ordered2 : {false, true}) {
            const bool ok =
                ordered2
                    ? JsonReader::parse<nlohmann::ordered_json>(text, JsonLimits{1 << 20, 8, true}, error)
                          .has_value()
                    : JsonReader::parse<nlohmann::json>(text, JsonLimits{1 << 20, 8, true}, error)
                          .has_value();
            EXPECT_FALSE(ok);
            EXPECT_EQ(error.text(), "duplicate key \"k1\"");
        }
    }
}

TEST(JsonReader, FilesAreReadOnlyUpToTheLimit) {
    tabrix_test::TestDir dir;
    const auto file = dir.path() / "doc.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(file) << R"({"a": 1})";
    JsonReadError error;
    // The document is exactly 8 bytes long: a limit of 8 accepts it and the limit of 7 below
    // refuses it.
    const auto doc = JsonReader::parseFile<nlohmann::json>(file, JsonLimits{8, 4}, error);
    ASSERT_TRUE(doc) << error.text();
    EXPECT_EQ((*doc)["a"], 1);

    EXPECT_FALSE(JsonReader::parseFile<nlohmann::json>(file, JsonLimits{7, 4}, error));
    EXPECT_EQ(error.text(), "larger than 7 bytes");
    // A device that never ends is refused at the limit, not read into memory.
    EXPECT_FALSE(JsonReader::parseFile<nlohmann::json>("/dev/zero", JsonLimits{64 * 1024 * 1024, 4}, error));
    EXPECT_EQ(error.text(), "larger than 64 MiB");
    EXPECT_FALSE(JsonReader::parseFile<nlohmann::json>(dir.path() / "none.json", JsonLimits{}, error));
    EXPECT_EQ(error.kind, Kind::Unreadable);
    // A directory exists but has no text to read, and is reported like a missing file.
    EXPECT_FALSE(JsonReader::parseFile<nlohmann::json>(dir.path(), JsonLimits{}, error));
    EXPECT_EQ(error.kind, Kind::Unreadable);
}

TEST(JsonReader, MessagesGetAShortCutOfAValueNeverTheWholeOfIt) {
    EXPECT_EQ(JsonReader::cut("short"), "short");
    // The limit counts the kept bytes; the three dots come on top.
    EXPECT_EQ(JsonReader::cut(std::string(100, 'x'), 10), "xxxxxxxxxx...");
    // "é" is two bytes: a cut through it backs up to its start.
    EXPECT_EQ(JsonReader::cut("abcdefghi\xc3\xa9", 10), "abcdefghi...");
    // A message stays one line whatever the text holds.
    EXPECT_EQ(JsonReader::cut("a\nb\rc\td\x01\x7f"), "a\\nb\\rc d\\x01\\x7f");

    nlohmann::json big = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i)
        big.push_back({{"k", std::string(100, 'v')}});
    // The dump is over ten million characters long; the preview must match its first 40 without
    // differing in form.
    const std::string p = JsonReader::preview(big, 40);
    EXPECT_EQ(p, JsonReader::cut(big.dump(), 40));
    EXPECT_EQ(JsonReader::preview(nlohmann::ordered_json{{"b", 1}, {"a", "x"}}), R"({"b":1,"a":"x"})");
    // The opening quote counts towards the 12, leaving room for eleven letters, and no closing
    // quote is added.
    EXPECT_EQ(JsonReader::preview(nlohmann::json(std::string(10'000'000, 'k')), 12), "\"kkkkkkkkkkk...");
}

} // namespace
