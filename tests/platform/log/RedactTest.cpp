/*
 * Checks that values under secret names are blanked in JSON, in text that merely contains JSON,
 * and in key=value pairs, while the rest stays as it was. redactText works on strings, redactJson
 * returns a cleaned copy of a parsed value and redactDump gives cleaned text. Input that is cut
 * off, huge or very deeply nested must also come out in a defined form. stripQuery, tested last,
 * handles addresses by cutting parts away instead of blanking them.
 */
#include "platform/log/Redact.h"

#include <gtest/gtest.h>

using platform::redactText;

TEST(Redact, BlanksSecretsAtAnyDepth) {
    // Names match whole and without regard to case: "OTP" is blanked, but "tokens" and "otpSent"
    // are not, and "password" as a value is left alone. The mask is a string whatever it replaces,
    // so 123456 becomes "***" and a secret object vanishes whole. Text that is not valid JSON as a
    // whole keeps its spacing, and a value cut off before its end still gets a complete quoted
    // mask.
    const struct {
        const char* name;
        const char* in;
        const char* out;
    } cases[] = {
        {"top level", R"({"en":"LOGIN","password":"hunter2","mobile":"98"})",
         R"({"en":"LOGIN","password":"***","mobile":"98"})"},
        {"inside data", R"({"en":"OTPlogin","data":{"pwd":"a1","otp":"123456","oft":"x","name":"Bob"}})",
         R"({"en":"OTPlogin","data":{"pwd":"***","otp":"***","oft":"***","name":"Bob"}})"},
        {"number value", R"({"otp":123456})", R"({"otp":"***"})"},
        {"inside arrays", R"({"data":[{"token":"t1"},{"list":[{"access_token":"t2","n":1}]}]})",
         R"({"data":[{"token":"***"},{"list":[{"access_token":"***","n":1}]}]})"},
        {"case variants", R"({"PassWord":"p","DeviceToken":"d","USERNAME":"u","Access_Token":"a","OTP":1})",
         R"({"PassWord":"***","DeviceToken":"***","USERNAME":"***","Access_Token":"***","OTP":"***"})"},
        {"other secret names", R"({"confirm_password":"p","fbToken":"f"})",
         R"({"confirm_password":"***","fbToken":"***"})"},
        {"object value", R"({"password":{"a":"b"},"x":[1]})", R"({"password":"***","x":[1]})"},
        {"JSON inside a string", R"({"data":"{\"pwd\":\"p\",\"a\":1}"})",
         R"({"data":"{\"pwd\":\"***\",\"a\":1}"})"},
        {"non-secret fields untouched",
         R"({"uid":"42","tokens":3,"otpSent":true,"user":"Bob","name":"password","pp":"http://x/a.png"})",
         R"({"uid":"42","tokens":3,"otpSent":true,"user":"Bob","name":"password","pp":"http://x/a.png"})"},
        {"text with a JSON tail", R"(SP {"password":"hunter2", "otp": 1234)",
         R"(SP {"password":"***", "otp": "***")"},
        {"unterminated value", R"({"token":"abc)", R"({"token":"***")"},
        {"escaped JSON in text", R"(res "{\"pwd\":\"p\",\"a\":\"b\"}")",
         R"(res "{\"pwd\":\"***\",\"a\":\"b\"}")"},
        {"key=value", "oauth/access_token_info?client_id=1&access_token=EAAB9&x=2",
         "oauth/access_token_info?client_id=1&access_token=***&x=2"},
        {"plain text", "connected to 127.0.0.1:9000 with software oft-used",
         "connected to 127.0.0.1:9000 with software oft-used"},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(redactText(c.in), c.out) << c.name;
}

TEST(Redact, JsonValuesAreCopiedNotChanged) {
    const nlohmann::json original = {{"en", "SP"}, {"data", {{"PASSWORD", "hunter2"}, {"Chips", 10}}}};
    const nlohmann::json redacted = platform::redactJson(original);
    EXPECT_EQ(redacted["data"]["PASSWORD"], "***");
    EXPECT_EQ(redacted["data"]["Chips"], 10);
    // The caller's value must survive, since it may still be needed after logging.
    EXPECT_EQ(original["data"]["PASSWORD"], "hunter2");
    // Field order is kept for ordered values, and bad UTF-8 does not throw.
    nlohmann::ordered_json ordered = {{"z", "\xff"}, {"otp", "1"}, {"a", 1}};
    EXPECT_EQ(platform::redactDump(ordered), "{\"z\":\"\xEF\xBF\xBD\",\"otp\":\"***\",\"a\":1}");
}

// Outside text can be huge or deeply nested; neither may crash the log.
TEST(Redact, HugeAndDeepInputIsSafe) {
    const std::string longSecret(2'000'000, 'x');
    // With no closing quote the secret runs to the end of the input, so all two million characters
    // have to go.
    EXPECT_EQ(redactText("{\"token\":\"" + longSecret), R"({"token":"***")");
    // Here the closing quote ends the secret, and the text after it must be kept.
    EXPECT_EQ(redactText("\"password\":\"" + longSecret + "\" tail"), R"("password":"***" tail)");
    // The brackets balance, so this is valid JSON of 200,000 levels; recursing once per level
    // could exhaust the stack. The result is a short note in place of the document, and only its
    // beginning is checked.
    const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
    EXPECT_EQ(redactText(deep).rfind("<json nested", 0), 0u);
}

TEST(Redact, StripQueryRemovesQueryFragmentAndUserInfo) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://10.0.0.5:5040/api/chooseServer?det=android&appVersion=1",
         "http://10.0.0.5:5040/api/chooseServer"},
        {"https://graph.facebook.com/oauth/access_token_info?client_id=1&access_token=EAAB9",
         "https://graph.facebook.com/oauth/access_token_info"},
        {"ws://user:pw@host:9000/socket.io/?EIO=4&transport=websocket", "ws://host:9000/socket.io/"},
        {"http://h/a#frag", "http://h/a"},
        {"http://h/p@x", "http://h/p@x"},
        {"no-query", "no-query"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::stripQuery(c.in), c.out) << c.in;
}
