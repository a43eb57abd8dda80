// Registration, mobile verification and password recovery on the real login scene over a faked
// socket: what each field accepts, what the buttons send, and what a bad input or reply shows.
#include "LoginSceneFixture.h"

#include "engine/ui/Image.h"
#include "game/backend/GamesConfig.h"

using platform::Json;

namespace tabrix_test {
namespace {

using game::ForgotPassword;
using game::Registration;

// Starts every case with the registration screen open and the faked socket accepting requests.
// Cases type into fields by scene path, click buttons, feed in backend replies, and then compare
// alerts, sent payloads and stored values.
class AccountScreensTest : public LoginScene<BackendTest> {
  protected:
    void SetUp() override {
        LoginScene<BackendTest>::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the click below would run on a scene that may not have loaded.
        if (HasFatalFailure()) return;
        fake_->open = true; // requests reach the faked socket
        click("LoginCanvas/Bg/BG_LoginContent/Btn_CreateAccount");
    }
    // Fills every field with a value that passes its check and types the same password twice, so a
    // case can then spoil just the one field it is about.
    void fillForm(const std::string& phone = "9876543210") {
        type(reg("FirstName_Registration"), "Asha");
        type(reg("LastName_Registration"), "Rao");
        type(reg("EmailAddress_Registration"), "asha@mail.test");
        type(reg("PhoneNumber_Registration"), phone);
        type(reg("EnterPassword_Registration"), "longenough1");
        type(reg("ConfirmPassword_Registration"), "longenough1");
    }
    // These three helpers put a screen's path in front of a field name, so the tables below can
    // list short names.
    static std::string reg(const char* name) { return std::string(kReg) + name; }
    static std::string verify(const char* name) { return std::string(kVerify) + name; }
    static std::string forgot(const char* name) { return std::string(kForgot) + name; }
    std::string regAlert() { return textAt(reg("Txt_Alert_Registration")); }
};

TEST_F(AccountScreensTest, EachFieldKeepsOnlyWhatPassesItsCheckAndRegisterWaitsForAll) {
    auto& form = *Registration::Inst;
    struct Case {
        const char* what;
        const char* field;
        const char* text;
        const char* alert;
    };
    // Good values go in first, so the checks after the loop can show that refused text did not
    // replace them.
    fillForm();
    // Each entry breaks one rule and keeps the others: "98765abcde" has the right ten characters
    // but not all digits, and "long enough" is long enough but contains a space.
    const Case cases[] = {
        {"nine digits", "PhoneNumber_Registration", "987654321", game::Login::kInvalidNumber},
        {"letters in the number", "PhoneNumber_Registration", "98765abcde", game::Login::kInvalidNumber},
        {"no e-mail address", "EmailAddress_Registration", "asha@", Registration::kInvalidEmail},
        {"five-letter top level", "EmailAddress_Registration", "asha@mail.abcde",
         Registration::kInvalidEmail},
        {"short password", "EnterPassword_Registration", "short", Registration::kInvalidPassword},
        {"password with a space", "ConfirmPassword_Registration", "long enough",
         Registration::kInvalidPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        type(reg(c.field), c.text);
        EXPECT_EQ(regAlert(), c.alert);
    }
    // What was accepted before stays.
    EXPECT_EQ(form.mobileNumer, "9876543210");
    EXPECT_EQ(form.emailAddress, "asha@mail.test");
    EXPECT_EQ(form.password, "longenough1");

    // A confirmation that differs leaves the password unset, so "register" sends nothing.
    form.password.clear();
    // The stored password was emptied first because the pair typed by fillForm had already
    // matched. Left in place, it would let the form count as complete despite the differing
    // confirmation.
    type(reg("EnterPassword_Registration"), "longenough1");
    type(reg("ConfirmPassword_Registration"), "longenough2");
    EXPECT_EQ(regAlert(), Registration::kPasswordsDiffer);
    click(reg("Btn_Register"));
    EXPECT_EQ(regAlert(), Registration::kIncomplete);
    EXPECT_TRUE(sent("REG").empty());
    // Both passwords typed above begin with "longenough", so one search covers them.
    EXPECT_EQ(log_.text().find("longenough"), std::string::npos) << "a password reached the log";

    // "t&c" toggles its check and back; registration does not depend on it.
    auto* check = at(reg("Btn_TermsAndConditionCheck")).getComponent<engine::Image>();
    click(reg("Btn_TermsAndConditionCheck"));
    EXPECT_EQ(check->spriteName(), "checked");
    click(reg("Btn_TermsAndConditionCheck"));
    EXPECT_EQ(check->spriteName(), "unchecked");
    // Hover images come from the built-in folder.
    form.OnPointerEnterOnBtn("register");
    EXPECT_EQ(at(reg("Btn_Register")).getComponent<engine::Image>()->spriteName(), "ragister_pressed");
    form.OnPointerExitOnBtn("register");
    EXPECT_EQ(at(reg("Btn_Register")).getComponent<engine::Image>()->spriteName(), "register_unpressed");
}

TEST_F(AccountScreensTest, RegisterSendsTheFormAndItsReplyOpensTheVerificationWhichSendsTheTypedCode) {
    fillForm();
    click(reg("Btn_Register"));
    const auto form = sent("REG");
    ASSERT_EQ(form.size(), 1u);
    // The whole text is compared, so key order matters, the phone number must travel as a string,
    // and the confirmation field must not be sent.
    EXPECT_EQ(
        form[0].dump(),
        R"({"fn":"Asha","ln":"Rao","mobile_no":"9876543210","ue":"asha@mail.test","pwd":"longenough1"})");

    reply("REG", Json{{"un", "Asha Rao"},
                      {"mobile_no", "9876543210"},
                      {"ue", "asha@mail.test"},
                      {"pp", ""},
                      {"unique_id", ""}});
    // The account data is filled from the reply, not when the button is clicked.
    const game::UserData& user = gs_->_userData;
    EXPECT_EQ(user.Name, "Asha Rao");
    EXPECT_EQ(user.MobileNumber, "9876543210");
    EXPECT_EQ(user.EmailId, "asha@mail.test");
    EXPECT_EQ(Registration::Inst->_mobileNum, "9876543210");
    // The password belongs in the credential store, and the settings store must have no entry for
    // it.
    EXPECT_EQ(platform::CredentialStore::instance().get("PASSWORD"), "longenough1");
    EXPECT_FALSE(platform::SettingsStore::instance().hasKey("PASSWORD"));
    EXPECT_TRUE(shown("LoginCanvas/MobileVarificationScreen"));
    // Verification opens on top of registration, which stays open beneath it, hence two screens.
    EXPECT_EQ(game::UIManager::Inst->AllOpenScreens.size(), 2u);

    // A short code is refused on the screen; a full one goes with the registered number.
    type(verify("EnterOtp"), "12345");
    // Five digits are one short of a full code, so the click must end in an alert and no request.
    click(verify("Btn_Confirm"));
    EXPECT_EQ(textAt(verify("Txt_Alert_Verification")), game::MobileVarification::kEnterCode);
    EXPECT_TRUE(sent("VMOBILE").empty());
    type(verify("EnterOtp"), "246810");
    // The code is typed into one field but shown digit by digit; child 5 is the sixth box and
    // holds the last digit of 246810.
    EXPECT_EQ(textOf(at(verify("OTPParent")).child(5)->child(0)), "0");
    click(verify("Btn_Confirm"));
    ASSERT_EQ(sent("VMOBILE").size(), 1u);
    // The player types only the code here; the number comes from the registration reply.
    EXPECT_EQ(sent("VMOBILE")[0].dump(), R"({"mobile_no":"9876543210","otp":"246810"})");

    // A wrong code: the backend's message; the player types again or asks for a new code.
    receiver_->ReceiveData(
        Json{{"en", "POP"}, {"data", Json::object()}, {"msg", "Invalid OTP. Please try again."}});
    // The helper joins the pop-up's title and message with a bar, so one comparison covers both.
    EXPECT_EQ(popUp(), "Alert|Invalid OTP. Please try again.");
    click(verify("Btn_ResendOtp"));
    // Asking for a new code repeats the registration request, which brings the count to two, and
    // empties the code field while the screen stays open.
    EXPECT_EQ(sent("REG").size(), 2u);
    EXPECT_EQ(field(verify("EnterOtp")).text(), "");
    EXPECT_TRUE(shown("LoginCanvas/MobileVarificationScreen"));
    // "PASSWORD" was stored with the registration reply, but "PS" must stay absent until a sign-in
    // succeeds, so a wrong code leaves no usable login behind.
    EXPECT_FALSE(platform::CredentialStore::instance().contains("PS"));

    // The proven number signs the account in; from then on it signs in with e-mail and password.
    type(verify("EnterOtp"), "135790");
    click(verify("Btn_Confirm"));
    // This reply is the successful sign-in. It triggers the move to game selection and the saving
    // of the e-mail under "UN" in settings and the password under "PS" in credentials.
    reply("SP", Json{{"_id", "u-5"},
                     {"name", "Asha Rao"},
                     {"chips", 5000},
                     {"image", ""},
                     {"dailyBonusChips", 50},
                     {"showDailyBonus", true},
                     {"loginType", "tavio"},
                     {"game", "8ballPool"},
                     {"tbid", ""}});
    EXPECT_TRUE(gameSelectionRequested());
    EXPECT_EQ(platform::SettingsStore::instance().getString("UN"), "asha@mail.test");
    EXPECT_EQ(platform::CredentialStore::instance().get("PS"), "longenough1");
}

TEST_F(AccountScreensTest, ATakenRegistrationShowsTheBackendsMessageAndKeepsTheForm) {
    fillForm();
    click(reg("Btn_Register"));
    receiver_->ReceiveData(
        Json{{"en", "POP"}, {"data", Json::object()}, {"msg", "User already registered."}});
    EXPECT_EQ(popUp(), "Alert|User already registered.");
    EXPECT_TRUE(shown("LoginCanvas/RegistrationScreen"));
    EXPECT_FALSE(shown("LoginCanvas/MobileVarificationScreen"));
    // Running half a second past the waiting limit shows that the pop-up counted as the answer:
    // had the wait still been on, the no-answer alert would have appeared.
    run(game::AnswerWait::kAnswerSeconds + 0.5);
    EXPECT_EQ(regAlert(), "");
    // A backend that never answers says so.
    click(reg("Btn_Register"));
    // The same stretch of time with no reply at all, so this time the wait must run out and raise
    // the alert.
    run(game::AnswerWait::kAnswerSeconds + 0.5);
    EXPECT_EQ(regAlert(), game::Login::kNoAnswer);
    click(reg("Btn_RegisterBack"));
    EXPECT_FALSE(shown("LoginCanvas/RegistrationScreen"));
    // Going back must also take the screen off the manager's list, not just hide it.
    EXPECT_TRUE(game::UIManager::Inst->AllOpenScreens.empty());
}

TEST_F(AccountScreensTest, RecoverySendsACodeForAGoodAddressAndKeepsTheNewPasswordOnlyOnceItSignsIn) {
    click("LoginCanvas/Bg/BG_LoginContent/Btn_ForgotPassword");
    struct Case {
        const char* what;
        const char* email;
        const char* code;
        const char* pwd;
        const char* button;
        const char* alert;
    };
    // The first two entries press the send button with a bad address. The last two press reset
    // with a single bad value each, a three-digit code or a five-character password, so the alert
    // shows which check refused it.
    const Case cases[] = {
        {"no address", "", "", "", "Btn_Send", Registration::kInvalidEmail},
        {"not an address", "asha.mail.test", "", "", "Btn_Send", Registration::kInvalidEmail},
        {"short code", "asha@mail.test", "123", "longenough1", "ResetContent/Btn_ResetPassword",
         ForgotPassword::kEnterCode},
        {"short password", "asha@mail.test", "123456", "short", "ResetContent/Btn_ResetPassword",
         Registration::kInvalidPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        type(forgot("EmailAdress_ForgotPassword"), c.email);
        type(forgot("ResetContent/ResetCode_ForgotPassword"), c.code);
        type(forgot("ResetContent/NewPassword_ForgotPassword"), c.pwd);
        click(forgot(c.button));
        EXPECT_EQ(textAt(forgot("Txt_Alert_ForgotPassword")), c.alert);
    }
    // Counted after the whole table, so one request from any of the four refused inputs would fail
    // here.
    EXPECT_TRUE(sent("FPWD").empty());
    EXPECT_TRUE(sent("RPWD").empty());

    type(forgot("EmailAdress_ForgotPassword"), "asha@mail.test");
    click(forgot("Btn_Send"));
    ASSERT_EQ(sent("FPWD").size(), 1u);
    EXPECT_EQ(sent("FPWD")[0].dump(), R"({"ue":"asha@mail.test"})");
    // An unknown account: the not-registered pop-up; its "ok" stays on this scene.
    reply("NR");
    EXPECT_EQ(popUp(), "Registration|User Not Registered.");
    click("ErrorCanvas/ErrorPanel/ErrorPopUp/Buttons/Btn_Ok");
    // No code went out for an unknown account, so the part that takes a code and a new password
    // has to stay hidden.
    EXPECT_FALSE(shown(forgot("ResetContent")));

    // The address is still in its field, so the request can be repeated without typing; this time
    // the backend accepts it, and its reply reveals the reset part.
    click(forgot("Btn_Send"));
    reply("FPWD", Json{{"ue", "asha@mail.test"}});
    EXPECT_TRUE(shown(forgot("ResetContent")));
    EXPECT_EQ(textAt(forgot("Txt_Alert_ForgotPassword")), ForgotPassword::kCodeSent);
    type(forgot("ResetContent/ResetCode_ForgotPassword"), "111111");
    type(forgot("ResetContent/NewPassword_ForgotPassword"), "brandnew99");
    click(forgot("ResetContent/Btn_ResetPassword"));
    ASSERT_EQ(sent("RPWD").size(), 1u);
    // The address is sent again with the code and the new password, so the backend gets all three
    // in one request.
    EXPECT_EQ(sent("RPWD")[0].dump(), R"({"ue":"asha@mail.test","otp":"111111","pwd":"brandnew99"})");
    // A wrong code keeps nothing.
    receiver_->ReceiveData(
        Json{{"en", "POP"}, {"data", Json::object()}, {"msg", "Invalid OTP. Please try again."}});
    // Neither half of a login may be saved yet: a new password stored at this point would be one
    // the backend has refused.
    EXPECT_FALSE(platform::SettingsStore::instance().hasKey("UN"));
    EXPECT_FALSE(platform::CredentialStore::instance().contains("PS"));

    // Nothing is typed again before this second try; the sign-in reply that follows is what allows
    // the address and new password to be kept.
    click(forgot("ResetContent/Btn_ResetPassword"));
    reply("SP", Json{{"_id", "u-9"},
                     {"name", "Asha Rao"},
                     {"chips", 1000},
                     {"image", ""},
                     {"dailyBonusChips", 50},
                     {"showDailyBonus", false},
                     {"loginType", "tavio"},
                     {"game", "8ballPool"},
                     {"tbid", ""}});
    EXPECT_TRUE(gameSelectionRequested());
    EXPECT_EQ(platform::SettingsStore::instance().getString("UN"), "asha@mail.test");
    EXPECT_EQ(platform::CredentialStore::instance().get("PS"), "brandnew99");
    EXPECT_FALSE(platform::SettingsStore::instance().hasKey("PS"));
    // The new password and the reset code are both secrets, so neither may show up in the log,
    // even though both went out in requests.
    EXPECT_EQ(log_.text().find("brandnew99"), std::string::npos);
    EXPECT_EQ(log_.text().find("111111"), std::string::npos);

    click(forgot("Btn_TryToLogin"));
    EXPECT_FALSE(shown("LoginCanvas/ForgotPasswordScreen"));
}

} // namespace
} // namespace tabrix_test
