// The front door walked through the app's own screens, restarts included: each run is the
// `tabrix` program with its own dev services over the walk's database.
#include "AppRun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace walk {
namespace {

using nlohmann::json;

/// The accounts of the dev backend's database, fields the walks look at.
json accounts(const AppRun& app) {
    // The query gives no row order, so the tests index row 0 only after asserting that there is
    // exactly one row.
    return app.query(
        "SELECT name, chips, login_type, contact, email, enable_music, enable_sound FROM accounts");
}

/// The switches are booleans in any letter case.
std::string lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, and plain char may be signed,
    // hence the cast to unsigned char before the call.
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Four runs share one AppRun, so each block starts from the settings, credentials and database the
// block before it left. The blocks cannot be reordered or run alone.
TEST(FrontDoorWalk, NumberLoginSettingsRestartLogOutAndTheNextStart) {
    AppRun app("number");
    {
        SCOPED_TRACE("first start: splash, login by number and OTP, music off");
        const RunResult r = app.run(
            AppRun::script({"splash.json", "login-by-number.json", "close-bonus.json", "music-off.json"}));
        // ASSERT_TRUE leaves the whole test on failure, not just this block, so later runs never
        // start from a half-finished walk.
        ASSERT_TRUE(r.ok()) << r.why();
        const json s = app.settings();
        EXPECT_EQ(s.value("PHONE_NUMBER", ""), "9876543210");
        EXPECT_EQ(s.value("CONTRY_CODE", ""), "91");
        // The default makes a missing key read as empty, so a missing ULT and an empty one both
        // fail here.
        EXPECT_FALSE(s.value("ULT", "").empty()) << s.dump();
        EXPECT_EQ(lower(s.value("MusicOn", "")), "false");
        EXPECT_EQ(r.log.find("246810"), std::string::npos) << "the typed code stays out of the log";
        const json a = accounts(app);
        ASSERT_EQ(a.size(), 1u) << a.dump();
        EXPECT_EQ(a[0]["enable_music"], 0) << "the switch reached the backend";
        // The sound switch was not touched; its 1 shows that turning music off changed that one
        // column alone.
        EXPECT_EQ(a[0]["enable_sound"], 1);
    }
    {
        SCOPED_TRACE("restart: the automatic login lands in the lobby, music still off");
        const RunResult r =
            app.run(AppRun::script({"auto-login.json", "close-bonus.json", "open-settings.json"}));
        ASSERT_TRUE(r.ok()) << r.why();
        EXPECT_EQ(lower(app.settings().value("MusicOn", "")), "false")
            << "the login reply brought the stored switch back";
        EXPECT_EQ(accounts(app).size(), 1u) << "the same account, not a new one";
    }
    {
        SCOPED_TRACE("restart and log out");
        const RunResult r = app.run(AppRun::script({"auto-login.json", "close-bonus.json", "log-out.json"}));
        ASSERT_TRUE(r.ok()) << r.why();
        const json s = app.settings();
        // contains() is stricter than reading an empty value: logging out has to remove the keys,
        // not just blank them.
        EXPECT_FALSE(s.contains("ULT")) << s.dump();
        EXPECT_FALSE(s.contains("PHONE_NUMBER")) << s.dump();
    }
    {
        SCOPED_TRACE("the next start opens the login scene");
        // Each inner brace pair becomes a one-key object, such as {"wait": {"scene": "Splash"}}.
        // Login is waited for twice, 3 seconds apart, so that a late automatic login leaving the
        // scene is caught too.
        const RunResult r = app.run(json::array({{{"wait", {{"scene", "Splash"}}}},
                                                 {{"wait", {{"scene", "Login"}}}},
                                                 {{"seconds", 3}},
                                                 {{"wait", {{"scene", "Login"}}}}}));
        ASSERT_TRUE(r.ok()) << r.why();
    }
}

TEST(FrontDoorWalk, RegistrationThenPasswordRecoveryEachEndSignedIn) {
    AppRun app("register");
    {
        SCOPED_TRACE("register, prove the number, log out, recover the password");
        const RunResult r = app.run(AppRun::script(
            {"register.json", "close-bonus.json", "log-out.json", "recover.json", "close-bonus.json"}));
        ASSERT_TRUE(r.ok()) << r.why();
        const json a = accounts(app);
        // Recovery has to sign in to the registered account; a second row would mean it had made a
        // new one.
        ASSERT_EQ(a.size(), 1u) << a.dump();
        EXPECT_EQ(a[0]["name"], "Asha Rao");
        EXPECT_EQ(a[0]["email"], "asha@example.com");
        EXPECT_EQ(a[0]["contact"], "9123456780");
        // The log-out step comes before recovery in the same run and clears ULT, as the number
        // walk checks, so this value comes from the sign-in after it.
        EXPECT_EQ(app.settings().value("ULT", ""), "tavio");
        EXPECT_TRUE(app.hasCredential("PS")) << "the new password signs in on the next start";
        EXPECT_EQ(r.log.find("eight-ball-7"), std::string::npos) << "no password in the log";
        EXPECT_EQ(r.log.find("cue-ball-42"), std::string::npos) << "no password in the log";
    }
    {
        SCOPED_TRACE("restart: signed in with the e-mail and the new password");
        const RunResult r = app.run(AppRun::script({"auto-login.json"}));
        ASSERT_TRUE(r.ok()) << r.why();
        EXPECT_EQ(accounts(app).size(), 1u);
    }
}

class SocialWalk : public testing::TestWithParam<const char*> {};

// The parameter serves as folder name, script name part, expected ULT and expected login kind:
// "google" runs sign-in-google.json. A new provider needs a script named that way and the same
// string in both stores.
TEST_P(SocialWalk, SignsInThroughTheDevProviderAndAgainOnTheNextStart) {
    const std::string provider = GetParam();
    AppRun app(provider);
    {
        SCOPED_TRACE("sign in with the provider");
        const RunResult r = app.run(AppRun::script({"sign-in-" + provider + ".json", "close-bonus.json"}));
        ASSERT_TRUE(r.ok()) << r.why();
        EXPECT_EQ(app.settings().value("ULT", ""), provider);
        // Counted before the restart, while only one sign-in has happened; after the restart only
        // the accounts are counted.
        const json logins = app.query("SELECT kind FROM logins");
        ASSERT_EQ(logins.size(), 1u) << logins.dump();
        EXPECT_EQ(logins[0]["kind"], provider);
    }
    {
        SCOPED_TRACE("restart: the remembered provider signs in again");
        const RunResult r = app.run(AppRun::script({"auto-login.json"}));
        ASSERT_TRUE(r.ok()) << r.why();
        EXPECT_EQ(accounts(app).size(), 1u) << "the same account";
    }
}

// Each value becomes a test of its own with its own AppRun, so the providers share no account or
// settings.
INSTANTIATE_TEST_SUITE_P(Providers, SocialWalk, testing::Values("google", "facebook"));

TEST(FrontDoorWalk, TheDevBackendRestartedKeepsTheAccountAndItsChips) {
    AppRun app("chips");
    {
        SCOPED_TRACE("sign in and claim the daily bonus");
        const RunResult r = app.run(AppRun::script({"login-by-number.json", "claim-bonus.json"}));
        ASSERT_TRUE(r.ok()) << r.why();
    }
    // Read between the two runs and kept outside their blocks, because it is the reference for the
    // comparison at the end.
    const json before = accounts(app);
    ASSERT_EQ(before.size(), 1u) << before.dump();
    EXPECT_EQ(before[0]["chips"], 5100);
    {
        SCOPED_TRACE("a new run starts a new backend on the same database");
        const RunResult r = app.run(AppRun::script({"auto-login.json", "chips-kept.json"}));
        ASSERT_TRUE(r.ok()) << r.why();
    }
    // JSON equality compares every selected column as well as the row count, so a changed switch
    // or contact fails here just as lost chips would.
    EXPECT_EQ(accounts(app), before);
}

} // namespace
} // namespace walk
