// The login scene against a dev backend of its own over a real socket: mobile login with the
// one-time password, registration, password recovery and Google sign-in, each ending in the
// login reply and the game selection; the automatic login on the next start; and the bad inputs
// as the backend answers them. The backend's development code is fixed for the run.
#include "../backend/DevBackendTest.h"
#include "LoginSceneFixture.h"

#include "game/account/SocialSdk.h"
#include "game/account/Splash.h"
#include "game/backend/GamesConfig.h"
#include "game/backend/NetworkCheck.h"

#include <cstdlib>

namespace tabrix_test {
namespace {

constexpr const char* kCode = "246810";

class LoginIntegrationTest : public LoginScene<DevBackendTest> {
  protected:
    void SetUp() override {
        ::setenv("DEV_OTP", kCode, 1);
        LoginScene<DevBackendTest>::SetUp();
        ::unsetenv("DEV_OTP");
        if (HasFatalFailure()) return;
        // The server choice opens the socket; the sign-in page is found from the same address.
        engine::GameObject* choice = scene()->createObject("ServerChoice");
        choice->addComponent<game::Splash>();
        choice->addComponent<game::NetworkCheck>();
        choice->addComponent<game::GamesConfig>()->BaseURL = server_->baseUrl() + "/api/";
        ASSERT_TRUE(pump(40, [&] { return handler_->IsConnected(); }));
        // The scene's screens chose their sign-in providers before the server choice named the
        // backend (in the app the splash comes first): choose again, from the backend's address.
        game::SocialSdk::use(platform::SocialNetwork::Facebook, nullptr);
        game::SocialSdk::use(platform::SocialNetwork::Google, nullptr);
    }
    bool until(const std::function<bool()>& done) { return pump(40, done); }
    /// Waits for the login reply and the game selection it asks for; returns the account id.
    std::string awaitSignIn() {
        if (!until([] { return gameSelectionRequested(); })) return "";
        return gs_->_userData.Id;
    }
    /// The next start of the app: a new automatic login reads what the last one stored.
    game::LoginProcess* nextStart() {
        calls().clear();
        gs_->_userData = {};
        gs_->AT.clear(); // the Facebook token lives for one run
        return managers_->createChild("LoginProcess")->addComponent<game::LoginProcess>();
    }
    void mobileLogin(const std::string& number, const std::string& code) {
        type(kCountry, "+91");
        type(kNumber, number);
        click("LoginCanvas/Bg/BG_LoginContent/Btn_Login");
        ASSERT_TRUE(until([&] { return shown("LoginCanvas/Bg/BG_OTPContent"); })) << log_.text();
        type(kOtp, code);
        click("LoginCanvas/Bg/BG_OTPContent/Btn_OTPLogin");
    }
    static std::string reg(const char* name) { return std::string(kReg) + name; }
    static std::string forgot(const char* name) { return std::string(kForgot) + name; }
};

TEST_F(LoginIntegrationTest, MobileLoginSignsInAndTheNextStartSignsTheSameAccountInByItself) {
    mobileLogin("9876543210", kCode);
    const std::string account = awaitSignIn();
    ASSERT_FALSE(account.empty()) << log_.text();
    EXPECT_EQ(platform::SettingsStore::instance().getString("ULT"), "number");
    EXPECT_EQ(log_.text().find(kCode), std::string::npos) << "the code reached the log";

    game::LoginProcess* lp = nextStart();
    EXPECT_EQ(lp->Ult, "number");
    EXPECT_EQ(awaitSignIn(), account) << log_.text();
}

TEST_F(LoginIntegrationTest, BadInputsShowTheBackendsMessageAndThePlayerCanTryAgain) {
    // A wrong code, then the right one.
    mobileLogin("9876543211", "000000");
    ASSERT_TRUE(until([&] { return !popUp().empty(); }));
    EXPECT_EQ(popUp(), "Alert|Invalid OTP. Please try again.");
    click("ErrorCanvas/ErrorPanel/ErrorPopUp/Buttons/Btn_Ok");
    EXPECT_FALSE(platform::SettingsStore::instance().hasKey("ULT"));
    type(kOtp, kCode);
    click("LoginCanvas/Bg/BG_OTPContent/Btn_OTPLogin");
    EXPECT_FALSE(awaitSignIn().empty()) << log_.text();

    // A country code the backend refuses.
    click("LoginCanvas/Bg/BG_OTPContent/Btn_ChangeNumber");
    type(kCountry, "abc");
    type(kNumber, "9876543212");
    click("LoginCanvas/Bg/BG_LoginContent/Btn_Login");
    ASSERT_TRUE(until([&] { return !popUp().empty(); }));
    EXPECT_EQ(popUp(), "Alert|Please enter a valid mobile number.");
    click("ErrorCanvas/ErrorPanel/ErrorPopUp/Buttons/Btn_Ok");

    // Recovery for an address nobody registered.
    click("LoginCanvas/Bg/BG_LoginContent/Btn_ForgotPassword");
    type(forgot("EmailAdress_ForgotPassword"), "nobody@mail.test");
    click(forgot("Btn_Send"));
    ASSERT_TRUE(until([&] { return !popUp().empty(); }));
    EXPECT_EQ(popUp(), "Registration|User Not Registered.");
    EXPECT_FALSE(shown(forgot("ResetContent")));
}

TEST_F(LoginIntegrationTest, RegistrationThenRecoverySignInAndATakenRegistrationIsRefused) {
    auto fill = [&] {
        type(reg("FirstName_Registration"), "Asha");
        type(reg("LastName_Registration"), "Rao");
        type(reg("EmailAddress_Registration"), "asha@mail.test");
        type(reg("PhoneNumber_Registration"), "9123456780");
        type(reg("EnterPassword_Registration"), "longenough1");
        type(reg("ConfirmPassword_Registration"), "longenough1");
        click(reg("Btn_Register"));
    };
    click("LoginCanvas/Bg/BG_LoginContent/Btn_CreateAccount");
    fill();
    ASSERT_TRUE(until([&] { return shown("LoginCanvas/MobileVarificationScreen"); })) << log_.text();
    type(std::string(kVerify) + "EnterOtp", kCode);
    click(std::string(kVerify) + "Btn_Confirm");
    const std::string account = awaitSignIn();
    ASSERT_FALSE(account.empty()) << log_.text();
    EXPECT_EQ(gs_->_userData.Name, "Asha Rao");
    // The next start signs the new account in with its e-mail and password.
    EXPECT_EQ(platform::SettingsStore::instance().getString("ULT"), "tavio");
    nextStart();
    EXPECT_EQ(awaitSignIn(), account) << log_.text();

    // The same registration again: refused with the backend's message.
    loadLogin();
    click("LoginCanvas/Bg/BG_LoginContent/Btn_CreateAccount");
    fill();
    ASSERT_TRUE(until([&] { return !popUp().empty(); }));
    EXPECT_EQ(popUp(), "Alert|User already registered.");
    click("ErrorCanvas/ErrorPanel/ErrorPopUp/Buttons/Btn_Ok");

    // Recovery sets a new password and signs the same account in; the next start signs in with that.
    click(reg("Btn_RegisterBack"));
    click("LoginCanvas/Bg/BG_LoginContent/Btn_ForgotPassword");
    type(forgot("EmailAdress_ForgotPassword"), "asha@mail.test");
    click(forgot("Btn_Send"));
    ASSERT_TRUE(until([&] { return shown(forgot("ResetContent")); })) << log_.text();
    type(forgot("ResetContent/ResetCode_ForgotPassword"), kCode);
    type(forgot("ResetContent/NewPassword_ForgotPassword"), "brandnew99");
    calls().clear();
    click(forgot("ResetContent/Btn_ResetPassword"));
    EXPECT_EQ(awaitSignIn(), account) << log_.text();
    EXPECT_EQ(platform::CredentialStore::instance().get("PS"), "brandnew99");
    EXPECT_EQ(log_.text().find("brandnew99"), std::string::npos);
    EXPECT_EQ(log_.text().find("longenough1"), std::string::npos);

    nextStart();
    EXPECT_EQ(awaitSignIn(), account) << log_.text();
}

TEST_F(LoginIntegrationTest, SocialSignInFromTheButtonsAndTheRememberedAutomaticLoginAndACancelledPage) {
    managers_->addComponent<game::LoginProcess>();
    platform::SettingsStore::instance().setString("devSocialOutcome", "cancelled");
    click("LoginCanvas/Bg/BG_LoginContent/Btn_Google");
    ASSERT_TRUE(until([&] { return textAt(kAlert) == game::Login::kSignInCancelled; })) << log_.text();
    EXPECT_FALSE(gameSelectionRequested());

    platform::SettingsStore::instance().setString("devSocialOutcome", "");
    platform::SettingsStore::instance().setString("devSocialAccount", "gtester");
    click("LoginCanvas/Bg/BG_LoginContent/Btn_Google");
    const std::string account = awaitSignIn();
    ASSERT_FALSE(account.empty()) << log_.text();
    EXPECT_EQ(platform::SettingsStore::instance().getString("ULT"), "google");

    // Facebook from its button signs another account in; the remembered type stays the first one's.
    platform::SettingsStore::instance().setString("devSocialAccount", "fbtester");
    calls().clear();
    click("LoginCanvas/Bg/BG_LoginContent/Btn_Facebook");
    const std::string facebook = awaitSignIn();
    ASSERT_FALSE(facebook.empty()) << log_.text();
    EXPECT_NE(facebook, account);
    EXPECT_EQ(platform::SettingsStore::instance().getString("ULT"), "google");
    EXPECT_EQ(log_.text().find(platform::CredentialStore::instance().get("AT")), std::string::npos);

    // The next start: no provider page, the remembered account signs in.
    game::SocialSdk::use(platform::SocialNetwork::Google, nullptr);
    game::LoginProcess* lp = nextStart();
    EXPECT_EQ(lp->Ult, "google");
    EXPECT_EQ(awaitSignIn(), account) << log_.text();
}

} // namespace
} // namespace tabrix_test
