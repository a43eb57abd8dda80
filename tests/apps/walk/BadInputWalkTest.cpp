// Bad input at the front door: the message on screen, the player where they can try again, and
// nothing remembered until a login succeeds. Each case is two runs: the bad input, then a fresh
// start that must open the login scene again and let a good login through.
#include "AppRun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace walk {
namespace {

using nlohmann::json;

struct BadInputCase {
    const char* name;
    std::vector<std::string> before;     // scripts of an earlier run, when the case needs one
    std::vector<std::string> devOptions; // for the bad run only
    json settings;                       // what the app's settings hold before the bad run
    const char* steps;                   // up to the message
    const char* message;                 // shown on screen
    const char* again;                   // steps afterwards that show the player can try again
    const char* retry;                   // the script of the next start's good login
};

// The number view is still there, its button free to press again.
constexpr const char* kLoginAgain = R"([{"wait": {"object": "LoginCanvas/Bg/BG_LoginContent", "shown": true}},
    {"wait": {"object": "LoginCanvas/Bg/BG_OTPContent", "shown": false}}, {"click": "Btn_Login"}])";

const BadInputCase kCases[] = {
    {"WrongOtp",
     {},
     {},
     json::object(),
     R"([{"wait": {"scene": "Login"}},
         {"type": ["InputField_CountryCode", "91"]}, {"type": ["InputField_MobileNumber", "9876543210"]},
         {"click": "Btn_Login"}, {"wait": {"object": "LoginCanvas/Bg/BG_OTPContent", "shown": true}},
         {"type": ["EnterOtp", "135790"]}, {"click": "Btn_OTPLogin"}])",
     "Invalid OTP. Please try again.",
     R"([{"click": "Btn_Ok"}, {"wait": {"object": "ErrorPopUp", "shown": false}}, {"click": "Btn_OTPLogin"}])",
     "login-by-number.json"},
    {"NumberTooShort",
     {},
     {},
     json::object(),
     R"([{"wait": {"scene": "Login"}},
         {"type": ["InputField_CountryCode", "91"]}, {"type": ["InputField_MobileNumber", "98765"]},
         {"click": "Btn_Login"}])",
     "Please enter valid mobile number!",
     kLoginAgain,
     "login-by-number.json"},
    {"NumberWithLetters",
     {},
     {},
     json::object(),
     R"([{"wait": {"scene": "Login"}},
         {"type": ["InputField_CountryCode", "91"]}, {"type": ["InputField_MobileNumber", "98765abcde"]},
         {"click": "Btn_Login"}])",
     "Please enter valid mobile number!",
     kLoginAgain,
     "login-by-number.json"},
    {"RegistrationTaken",
     {"register.json", "close-bonus.json", "log-out.json"},
     {},
     json::object(),
     R"([{"wait": {"scene": "Login"}},
         {"click": "Btn_CreateAccount"},
         {"type": ["FirstName_Registration", "Ravi"]}, {"type": ["LastName_Registration", "Rao"]},
         {"type": ["EmailAddress_Registration", "ravi@example.com"]},
         {"type": ["PhoneNumber_Registration", "9123456780"]},
         {"type": ["EnterPassword_Registration", "rack-em-up-9"]},
         {"type": ["ConfirmPassword_Registration", "rack-em-up-9"]},
         {"click": "Btn_Register"}])",
     "User already registered.",
     R"([{"click": "Btn_Ok"}, {"wait": {"object": "ErrorPopUp", "shown": false}}, {"click": "Btn_RegisterBack"},
         {"wait": {"object": "LoginCanvas/RegistrationScreen", "shown": false}}])",
     "login-by-number.json"},
    {"RecoveryOfAnUnknownAccount",
     {},
     {},
     json::object(),
     R"([{"wait": {"scene": "Login"}},
         {"click": "Btn_ForgotPassword"},
         {"type": ["EmailAdress_ForgotPassword", "nobody@example.com"]}, {"click": "Btn_Send"}])",
     "User Not Registered.",
     R"([{"click": "Btn_Ok"}, {"wait": {"scene": "Login"}}, {"wait": {"object": "Btn_ForgotPassword", "shown": true}}])",
     "login-by-number.json"},
    {"LoginNotAnswered",
     {},
     {"--malformed-reply", "MLGN"},
     json::object(),
     R"([{"wait": {"scene": "Login"}},
         {"type": ["InputField_CountryCode", "91"]}, {"type": ["InputField_MobileNumber", "9876543210"]},
         {"click": "Btn_Login"}, {"seconds": 9}])",
     "The server did not answer. Please try again.",
     kLoginAgain,
     "login-by-number.json"},
    {"SocialSignInFails",
     {},
     {},
     json{{"devSocialOutcome", "failed"}},
     R"([{"wait": {"scene": "Login"}}, {"click": "Btn_Google"}])",
     "Sign-in failed. Please try again.",
     R"([{"wait": {"object": "Btn_Google", "shown": true}}])",
     "sign-in-google.json"},
    {"SocialSignInCancelled",
     {},
     {},
     json{{"devSocialOutcome", "cancelled"}},
     R"([{"wait": {"scene": "Login"}}, {"click": "Btn_Facebook"}])",
     "Sign-in was cancelled.",
     R"([{"wait": {"object": "Btn_Facebook", "shown": true}}])",
     "sign-in-facebook.json"},
};

// Named in ctest's list and gtest's messages by its name, not its bytes.
void PrintTo(const BadInputCase& c, std::ostream* os) {
    *os << c.name;
}

class BadInputWalk : public testing::TestWithParam<BadInputCase> {};

/// Nothing of a login is remembered: the next start asks again.
void expectNothingRemembered(const AppRun& app) {
    const json s = app.settings();
    for (const char* key : {"ULT", "USERNAME", "EMAILID", "GoogleID"})
        EXPECT_FALSE(s.contains(key)) << key << " in " << s.dump();
    for (const char* key : {"PASSWORD", "PS", "AT"})
        EXPECT_FALSE(app.hasCredential(key)) << key;
}

TEST_P(BadInputWalk, ShowsTheMessageAndLeavesTheLoginToBeTriedAgain) {
    const BadInputCase& c = GetParam();
    AppRun app(std::string("bad-") + c.name);
    const std::string accountsSql = "SELECT id, name, chips, email, contact FROM accounts ORDER BY id";
    json accountsBefore = json::array();
    if (!c.before.empty()) {
        SCOPED_TRACE("the earlier run");
        const RunResult r = app.run(AppRun::script(c.before));
        ASSERT_TRUE(r.ok()) << r.why();
        accountsBefore = app.query(accountsSql);
    }
    {
        SCOPED_TRACE("the bad input");
        if (!c.settings.empty()) app.writeSettings(c.settings);
        json steps = json::parse(c.steps);
        steps.push_back({{"wait", {{"text", c.message}}}});
        steps.push_back({{"shot", std::string("bad-") + c.name + ".png"}});
        const RunResult r = app.run(AppRun::joined(steps, json::parse(c.again)), c.devOptions);
        ASSERT_TRUE(r.ok()) << r.why();
        expectNothingRemembered(app);
        EXPECT_EQ(app.query(accountsSql), accountsBefore) << "the backend's accounts are as they were";
        EXPECT_EQ(r.log.find("135790"), std::string::npos) << "the typed code stays out of the log";
        EXPECT_EQ(r.log.find("rack-em-up-9"), std::string::npos) << "the password stays out of the log";
    }
    {
        SCOPED_TRACE("a fresh start: the login scene, and a good login goes through");
        json s = app.settings();
        s.erase("devSocialOutcome");
        app.writeSettings(s);
        const RunResult r = app.run(AppRun::script({c.retry}));
        ASSERT_TRUE(r.ok()) << r.why();
        EXPECT_FALSE(app.settings().value("ULT", "").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(FrontDoor, BadInputWalk, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace walk
