// Google and Facebook sign-in through the development provider against the dev backend: each
// ends in the backend's login reply for the test account.
#include "../backend/DevBackendTest.h"

#include "game/account/FacebookLoginProccess.h"
#include "game/account/GoogleLoginListener.h"
#include "game/account/SocialSdk.h"
#include "game/account/Splash.h"
#include "game/backend/GamesConfig.h"
#include "game/backend/NetworkCheck.h"
#include "platform/net/NetTestSupport.h"

#include <chrono>
#include <thread>

namespace tabrix_test {
namespace {

class SocialSignInIntegrationTest : public DevBackendTest {
  protected:
    void SetUp() override {
        DevBackendTest::SetUp();
        if (HasFatalFailure()) return;
        loginProcess_ = managers_->addComponent<game::LoginProcess>();
        google_ = managers_->createChild("GoogleLoginListener")->addComponent<game::GoogleLoginListener>();
        // The server choice opens the socket; the sign-in page is found from the same address.
        engine::GameObject* choice = scene()->createObject("ServerChoice");
        choice->addComponent<game::Splash>();
        choice->addComponent<game::NetworkCheck>();
        choice->addComponent<game::GamesConfig>()->BaseURL = server_->baseUrl() + "/api/";
        ASSERT_TRUE(pumpUntil([&] { return handler_->IsConnected(); }));
    }
    /// Runs the app faster than real time while the I/O threads work, until `done` or 10 s.
    bool pumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            app_->advance(0.02f);
        }
        return done();
    }
    /// Waits for the login reply and returns the signed-in account id ("" when none came).
    std::string awaitLogin() {
        gs_->_userData.Id.clear();
        pumpUntil([&] { return !gs_->_userData.Id.empty(); });
        return gs_->_userData.Id;
    }
    static void pickAccount(const std::string& name) {
        platform::SettingsStore::instance().setString("devSocialAccount", name);
    }

    game::LoginProcess* loginProcess_ = nullptr;
    game::GoogleLoginListener* google_ = nullptr;
};

TEST_F(SocialSignInIntegrationTest, GoogleAndFacebookSignInsAndTheirAutomaticLoginsEndInTheLoginReply) {
    pickAccount("gtester");
    google_->GoogleLogin();
    const std::string googleAccount = awaitLogin();
    ASSERT_FALSE(googleAccount.empty()) << log_.text();
    EXPECT_EQ(gs_->_userData.Name, "Gtester");
    EXPECT_EQ(gs_->_userData.Ult, "google");
    EXPECT_EQ(loginProcess_->EmailID, "gtester@dev.test");
    EXPECT_EQ(platform::SettingsStore::instance().getString("GoogleID"), "google-dev-gtester");

    // The next start: the remembered type signs the same account in without the provider.
    loginProcess_->Ult = "google";
    ASSERT_TRUE(loginProcess_->LoginWithRememberedSocialType());
    EXPECT_EQ(awaitLogin(), googleAccount) << log_.text();

    pickAccount("fbtester");
    auto* login = addScreen<game::Login>();
    login->LoginFB();
    const std::string facebookAccount = awaitLogin();
    ASSERT_FALSE(facebookAccount.empty()) << log_.text();
    EXPECT_NE(facebookAccount, googleAccount);
    EXPECT_EQ(gs_->_userData.Name, "Fbtester");
    EXPECT_EQ(gs_->_userData.Ult, "facebook");
    EXPECT_EQ(login->facebookId, "facebook-dev-fbtester");
    const std::string token = platform::CredentialStore::instance().get("AT");
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(log_.text().find(token), std::string::npos);

    // The next start has a new SDK session: the remembered type signs in through the provider.
    game::SocialSdk::use(platform::SocialNetwork::Facebook, nullptr);
    managers_->addComponent<game::FacebookLoginProccess>();
    loginProcess_->Ult = "facebook";
    ASSERT_TRUE(loginProcess_->LoginWithRememberedSocialType());
    EXPECT_EQ(awaitLogin(), facebookAccount) << log_.text();

    // A cancelled page leaves the player where they were: nothing more is sent.
    platform::SettingsStore::instance().setString("devSocialOutcome", "cancelled");
    game::SocialSdk::provider(platform::SocialNetwork::Google)->logOut();
    gs_->_userData.Id.clear();
    google_->GoogleLogin();
    ASSERT_TRUE(pumpUntil(
        [&] { return log_.text().find("sign-in did not complete (cancelled)") != std::string::npos; }));
    app_->runFor(0.5, 0.02f);
    EXPECT_EQ(gs_->_userData.Id, "");
}

} // namespace
} // namespace tabrix_test
