// The login scene as a player uses it, over a faked socket: the mobile number and its one-time
// password, the bad inputs of that path, the social buttons when a sign-in stops, and the screen
// stack the account screens sit on.
#include "FakeSocialProvider.h"
#include "LoginSceneFixture.h"

#include "engine/ui/RectTransform.h"
#include "game/account/SocialSdk.h"
#include "game/backend/GamesConfig.h"

using platform::Json;

namespace tabrix_test {
namespace {

using game::Login;
using platform::SocialNetwork;

// Starts a test with the login scene loaded and the fake socket connected, so a click can send at
// once. Replies come only when a test feeds them in, which makes a silent backend a matter of
// letting time run.
class LoginScreenTest : public LoginScene<BackendTest> {
  protected:
    void SetUp() override {
        LoginScene<BackendTest>::SetUp();
        // A failed ASSERT leaves only the function it stands in, so the base set-up can return
        // here after a failure. Going on would use objects that may not exist.
        if (HasFatalFailure()) return;
        auto* config = managers_->addComponent<game::GamesConfig>();
        config->connectionTyp = "WebSocket";
        config->SocketServerURL = "ws://127.0.0.1:9/socket.io/?EIO=4&transport=websocket";
        handler_->Create();
        run(2.1);
        // The flag is set before the event so that both agree when the handler reacts. The short
        // run then lets the connection take effect before it is asserted.
        fake_->open = true;
        fake_->raise("open");
        run(0.05);
        ASSERT_TRUE(handler_->IsConnected());
    }
    // Joins the text of each code box in child order, read from the box's first child. An empty
    // box shows "-", so "123" typed into six boxes reads "123---".
    std::string boxes() {
        std::string out;
        engine::GameObject& parent = at("LoginCanvas/Bg/BG_OTPContent/OTPParent");
        for (std::size_t i = 0; i < parent.childCount(); ++i)
            out += textOf(parent.child(i)->child(0));
        return out;
    }
    // A complete login reply for a mobile account. Its loginType is "number", the same value the
    // test expects under ULT afterwards.
    static Json loginReply() {
        return Json{{"_id", "u-1"},          {"name", "Player 3210"},
                    {"chips", 1000},         {"image", ""},
                    {"dailyBonusChips", 50}, {"showDailyBonus", true},
                    {"loginType", "number"}, {"contact", "9876543210"},
                    {"game", "8ballPool"},   {"tbid", ""}};
    }
};

TEST_F(LoginScreenTest, MobileLoginAsksForACodeThenSendsTheTypedOneAndTheLoginReplyOpensTheGameSelection) {
    EXPECT_TRUE(shown("LoginCanvas/Bg/BG_LoginContent"));
    EXPECT_FALSE(shown("LoginCanvas/Bg/BG_OTPContent"));
    type(kCountry, "+91");
    type(kNumber, "9876543210");
    click("LoginCanvas/Bg/BG_LoginContent/Btn_Login");
    // sent() filters the whole list of sent messages and removes nothing, so the sizes in these
    // tests are running totals, not counts since the last check.
    const auto asked = sent("MLGN");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["contact"], "9876543210");
    EXPECT_EQ(asked[0]["countryCode"], "+91");
    // Number and country code are stored when the code is requested, before any reply. A resend
    // depends on this stored number, and the automatic login reads the same keys.
    EXPECT_EQ(platform::SettingsStore::instance().getString("PHONE_NUMBER"), "9876543210");
    EXPECT_EQ(platform::SettingsStore::instance().getString("CONTRY_CODE"), "+91");

    reply("MLGN");
    EXPECT_FALSE(shown("LoginCanvas/Bg/BG_LoginContent"));
    EXPECT_TRUE(shown("LoginCanvas/Bg/BG_OTPContent"));
    EXPECT_EQ(boxes(), "------");
    type(kOtp, "123");
    EXPECT_EQ(boxes(), "123---");
    // The code goes as typed, even short: the backend judges it.
    click("LoginCanvas/Bg/BG_OTPContent/Btn_OTPLogin");
    const auto proof = sent("VOTP");
    ASSERT_EQ(proof.size(), 1u);
    EXPECT_EQ(proof[0]["otp"], "123");
    EXPECT_EQ(proof[0]["contact"], "9876543210");
    EXPECT_EQ(proof[0]["countryCode"], "+91");
    // The quotes belong to the search: a bare 123 could turn up inside some longer number in the
    // log.
    EXPECT_EQ(log_.text().find("\"123\""), std::string::npos) << "the code reached the log";

    // Checked on both sides of the reply: sending the code opens nothing, only the login reply
    // does.
    EXPECT_FALSE(gameSelectionRequested());
    reply("SP", loginReply());
    EXPECT_TRUE(gameSelectionRequested());
    EXPECT_EQ(platform::SettingsStore::instance().getString("ULT"), "number");
    // The answer came: the screen does not later claim the server was silent.
    run(game::AnswerWait::kAnswerSeconds + 1);
    EXPECT_EQ(textAt(kOtpAlert), "");

    click("LoginCanvas/Bg/BG_OTPContent/Btn_ChangeNumber");
    EXPECT_TRUE(shown("LoginCanvas/Bg/BG_LoginContent"));
    EXPECT_EQ(field(kNumber).text(), "");
}

TEST_F(LoginScreenTest, ABadNumberOrMissingCountryCodeSaysWhyAndSendsNothing) {
    struct Case {
        const char* what;
        const char* number;
        const char* country;
        const char* alert;
        bool alertImage;
    };
    // The number is judged before the country code, and only a number fault shows the alert image.
    // What the field lets through decides the message: "98765abcde" leaves five digits and is
    // invalid, while "98765432101" is cut to ten good ones, so the missing country code is
    // reported instead.
    const Case cases[] = {
        {"no number", "", "+91", Login::kEnterNumber, true},
        {"nine digits", "987654321", "+91", Login::kInvalidNumber, true},
        {"letters (the field drops them)", "98765abcde", "+91", Login::kInvalidNumber, true},
        {"eleven digits (the field stops at ten)", "98765432101", "", Login::kEnterCountryCode, false},
        {"no country code", "9876543210", "", Login::kEnterCountryCode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // type() clears the field first, so nothing is left over from the previous row. The click
        // comes last because it is the click that must be refused.
        type(kCountry, c.country);
        type(kNumber, c.number);
        click("LoginCanvas/Bg/BG_LoginContent/Btn_Login");
        EXPECT_EQ(textAt(kAlert), c.alert);
        EXPECT_EQ(shown("LoginCanvas/Bg/BG_LoginContent/InputField_MobileNumber/alertImage"), c.alertImage);
        // Since sent() covers the whole test, this also proves that no earlier row sent anything.
        EXPECT_TRUE(sent("MLGN").empty());
        EXPECT_TRUE(shown("LoginCanvas/Bg/BG_LoginContent"));
    }
    // Letters typed straight into the check (a paste the field did not filter) fail it too.
    game::Login::Inst->OnEditEndNumberField("98765abcde");
    EXPECT_EQ(textAt(kAlert), Login::kInvalidNumber);
    // A good number clears the message; the player carries on.
    type(kNumber, "9876543210");
    EXPECT_EQ(textAt(kAlert), "");
    EXPECT_FALSE(shown("LoginCanvas/Bg/BG_LoginContent/InputField_MobileNumber/alertImage"));
}

TEST_F(LoginScreenTest, AWrongCodeOrASilentBackendLeavesTheCodeViewToTryAgainAndTheRememberedLoginAlone) {
    // Stands for an earlier login by another method. The failed attempts below must not replace
    // it, or the next automatic login would use an account type that never signed in.
    platform::SettingsStore::instance().setString("ULT", "google");
    type(kCountry, "+91");
    type(kNumber, "9876543210");
    click("LoginCanvas/Bg/BG_LoginContent/Btn_Login");
    // No answer to the code request.
    run(game::AnswerWait::kAnswerSeconds + 0.5);
    EXPECT_EQ(textAt(kAlert), Login::kNoAnswer);
    // Trying again clears the old message at once, before any reply. This is the second code
    // request, and the one that gets answered.
    click("LoginCanvas/Bg/BG_LoginContent/Btn_Login");
    EXPECT_EQ(textAt(kAlert), "");
    reply("MLGN");

    type(kOtp, "000000");
    click("LoginCanvas/Bg/BG_OTPContent/Btn_OTPLogin");
    // Goes to the receiver directly because "msg" sits beside "data" in the message, and reply()
    // fills in only "en" and "data".
    receiver_->ReceiveData(
        Json{{"en", "POP"}, {"data", Json::object()}, {"msg", "Invalid OTP. Please try again."}});
    EXPECT_EQ(popUp(), "Alert|Invalid OTP. Please try again.");
    // Its one button sits in the row below the message, not over it.
    const auto message =
        at("ErrorCanvas/ErrorPanel/ErrorPopUp/ErrorMsg").getComponent<engine::RectTransform>();
    const auto ok =
        at("ErrorCanvas/ErrorPanel/ErrorPopUp/Buttons/Btn_Ok").getComponent<engine::RectTransform>();
    // Compares the button's upper edge with the message's lower edge, y growing upwards, so even a
    // partial overlap fails.
    EXPECT_LT(ok->worldCorners()[2].y, message->worldCorners()[0].y);
    click("ErrorCanvas/ErrorPanel/ErrorPopUp/Buttons/Btn_Ok");
    EXPECT_EQ(popUp(), "");
    // Closing the pop-up returns to the code view, so the player can retry without asking for a
    // new code.
    EXPECT_TRUE(shown("LoginCanvas/Bg/BG_OTPContent"));
    run(game::AnswerWait::kAnswerSeconds + 0.5);
    EXPECT_EQ(textAt(kOtpAlert), "") << "the pop-up was the answer";

    // Then the backend goes quiet.
    click("LoginCanvas/Bg/BG_OTPContent/Btn_OTPLogin");
    run(game::AnswerWait::kAnswerSeconds + 0.5);
    EXPECT_EQ(textAt(kOtpAlert), Login::kNoAnswer);
    // Two codes went out: the refused one, and the same "000000" again, still in the input, which
    // got no answer.
    EXPECT_EQ(sent("VOTP").size(), 2u);
    EXPECT_FALSE(gameSelectionRequested());
    EXPECT_EQ(platform::SettingsStore::instance().getString("ULT"), "google");

    // A new code clears the input and the message and asks again.
    click("LoginCanvas/Bg/BG_OTPContent/Btn_ResendOTP");
    EXPECT_EQ(field(kOtp).text(), "");
    EXPECT_EQ(textAt(kOtpAlert), "");
    // Three requests in all: the unanswered one, the answered one and this resend.
    EXPECT_EQ(sent("MLGN").size(), 3u);
}

TEST_F(LoginScreenTest, ResendWithoutAStoredNumberOnlyClearsAndNoSocketSaysSo) {
    // Feeding in the reply without a request opens the code view while no phone number is stored,
    // a state the normal path does not reach.
    reply("MLGN");
    type(kOtp, "12");
    click("LoginCanvas/Bg/BG_OTPContent/Btn_ResendOTP");
    EXPECT_EQ(field(kOtp).text(), "");
    EXPECT_TRUE(sent("MLGN").empty());

    click("LoginCanvas/Bg/BG_OTPContent/Btn_ChangeNumber");
    // The connection drops after the code view was left, so the click below meets a closed socket
    // with valid input.
    fake_->open = false;
    fake_->raise("close");
    type(kCountry, "+91");
    type(kNumber, "9876543210");
    click("LoginCanvas/Bg/BG_LoginContent/Btn_Login");
    EXPECT_EQ(textAt(kAlert), Login::kNotConnected);
    // Nothing was lost because nothing was handed to the closed socket: the screen checks the
    // connection first and shows the message instead.
    EXPECT_TRUE(fake_->lost.empty());
}

TEST_F(LoginScreenTest, ASocialSignInThatIsCancelledOrFailsSaysSoAndSendsNothing) {
    managers_->addComponent<game::LoginProcess>();
    auto fb = std::make_unique<FakeSocialProvider>(SocialNetwork::Facebook);
    auto google = std::make_unique<FakeSocialProvider>(SocialNetwork::Google);
    // The plain pointers are taken before the move, since fb and google are empty afterwards.
    // SocialSdk then owns the providers, and the pointers serve only while those stay registered.
    FakeSocialProvider* facebook = fb.get();
    FakeSocialProvider* googleSdk = google.get();
    game::SocialSdk::use(SocialNetwork::Facebook, std::move(fb));
    game::SocialSdk::use(SocialNetwork::Google, std::move(google));
    struct Case {
        const char* what;
        const char* button;
        FakeSocialProvider* sdk;
        platform::SocialLoginResult outcome;
        const char* alert;
    };
    // The outcome holds the cancelled flag and then the error text. {true, ""} is the player
    // backing out and {false, "network down"} a real failure, and each has its own message.
    const Case cases[] = {
        {"facebook cancelled", "Btn_Facebook", facebook, {true, ""}, Login::kSignInCancelled},
        {"facebook failed", "Btn_Facebook", facebook, {false, "network down"}, Login::kSignInFailed},
        {"google cancelled", "Btn_Google", googleSdk, {true, ""}, Login::kSignInCancelled},
        {"google failed", "Btn_Google", googleSdk, {false, "network down"}, Login::kSignInFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One outcome is queued per click and used up by it. After the table none is left, and the
        // fake then lets the sign-in succeed.
        c.sdk->loginOutcomes.push_back(c.outcome);
        click(std::string("LoginCanvas/Bg/BG_LoginContent/") + c.button);
        run(0.5);
        EXPECT_EQ(textAt(kAlert), c.alert);
        EXPECT_TRUE(sent("SP").empty());
    }
    // None of the four stopped attempts leaves a remembered login type, so a later start has
    // nothing wrong to act on.
    EXPECT_FALSE(platform::SettingsStore::instance().hasKey("ULT"));
    // The next try signs in.
    click("LoginCanvas/Bg/BG_LoginContent/Btn_Google");
    run(0.5);
    EXPECT_EQ(textAt(kAlert), "");
    // The total is one, so the successful try is the only one that reached the backend.
    ASSERT_EQ(sent("SP").size(), 1u);
    EXPECT_EQ(sent("SP")[0]["loginType"], "google");
    EXPECT_EQ(log_.text().find("tok-secret-123"), std::string::npos);
}

TEST_F(LoginScreenTest, TheScreenStackPushesOnceByNameAndAPopHidesTheScreenBelow) {
    // AllOpenScreens lists the screens in the order they were opened, the last one on top. The
    // checks below compare both this list and what is shown, because the two can differ.
    auto& stack = *game::UIManager::Inst;
    engine::GameObject& reg = at("LoginCanvas/RegistrationScreen");
    engine::GameObject& verify = at("LoginCanvas/MobileVarificationScreen");
    stack.RemoveLastOpenScreen(); // empty: nothing happens
    click("LoginCanvas/Bg/BG_LoginContent/Btn_CreateAccount");
    // The click has already opened this screen. Opening it again adds no second entry, so a single
    // step back is enough to remove it.
    game::Registration::Inst->OpenRegistrationScreen();
    ASSERT_EQ(stack.AllOpenScreens.size(), 1u);
    EXPECT_TRUE(shown("LoginCanvas/RegistrationScreen"));
    game::MobileVarification::Inst->OpenMobileVarificationScreen();
    EXPECT_EQ(stack.AllOpenScreens, (std::vector<engine::GameObject*>{&reg, &verify}));
    click(std::string(kVerify) + "Btn_VerificationBack");
    EXPECT_FALSE(shown("LoginCanvas/MobileVarificationScreen"));
    EXPECT_FALSE(shown("LoginCanvas/RegistrationScreen")) << "the screen below is hidden too";
    // The registration screen is hidden but keeps its entry, so a screen in the list is not
    // necessarily visible.
    EXPECT_EQ(stack.AllOpenScreens, (std::vector<engine::GameObject*>{&reg}));
    click("LoginCanvas/Bg/BG_LoginContent/Btn_ForgotPassword");
    EXPECT_TRUE(shown("LoginCanvas/ForgotPasswordScreen"));
    // Two entries are on the stack here, the hidden registration screen and the recovery screen.
    // Closing all must empty the list and hide the visible one.
    stack.CloseAllOpenScreen();
    EXPECT_TRUE(stack.AllOpenScreens.empty());
    EXPECT_FALSE(shown("LoginCanvas/ForgotPasswordScreen"));
}

} // namespace
} // namespace tabrix_test
