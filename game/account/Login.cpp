/*
 * Runs the login screen: a phone number confirmed by a one-time code, or a Facebook or Google
 * sign-in. OnClickBtn routes each button by name. A login click sends the number and waits for
 * "MLGN", which swaps LoginScreen for OtpScreen; the OTP click sends the code and waits for "SP".
 * The number and country code pass between these steps through the settings store, and answer_
 * holds the current wait, putting a message on the visible alert line if no answer comes.
 */
#include "game/account/Login.h"

#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/account/GlobalClass.h"
#include "game/account/GoogleLoginListener.h"
#include "game/account/LoginProcess.h"
#include "game/account/LoginWidgets.h"
#include "game/backend/SendRequest.h"
#include "game/backend/SocketHandler.h"
#include "platform/log/Log.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/SettingsStore.h"

namespace game {

using namespace LoginWidgets;

Login::Login() : FacebookLoginFlow({"public_profile", "email"}, "Login") {}

void Login::deserialize(engine::FieldReader& f) {
    f.ref("LoginScreen", LoginScreen);
    f.ref("OtpScreen", OtpScreen);
    f.ref<engine::InputField>("inputLoginMobileNumber", inputLoginMobileNumber);
    f.ref<engine::InputField>("countryCodeInputField", countryCodeInputField);
    f.ref<engine::Text>("alertText", alertText);
    f.ref<engine::Text>("alertOTPText", alertOTPText);
    f.ref<engine::InputField>("EnterOtp", EnterOtp);
    f.ref("OTPParent", OTPParent);
}

void Login::onAwake() {
    // References read by deserialize win; missing ones are searched for by object name. OtpScreen
    // has to be settled first, because EnterOtp and OTPParent are searched for inside it.
    if (!LoginScreen) LoginScreen = gameObject().findDescendant("BG_LoginContent");
    if (!OtpScreen) OtpScreen = gameObject().findDescendant("BG_OTPContent");
    if (!EnterOtp && OtpScreen)
        if (auto* g = OtpScreen->findDescendant("EnterOtp")) EnterOtp = g->getComponent<engine::InputField>();
    if (!OTPParent && OtpScreen) OTPParent = OtpScreen->findDescendant("OTPParent");
    auto& settings = platform::SettingsStore::instance();
    if (settings.hasKey("UN")) Uname = settings.getString("UN");
    Pass = platform::CredentialStore::instance().get("PS");
    StartFacebook();
}

void Login::onEnable() {
    using Reply = BackendReplies::Reply;
    replies_.push_back(BackendReplies::subscribe("MLGN", "Login.OnReceiveLogin",
                                                 [this](const Reply&) { OnReceiveLogin(); }));
    // The two events are static and outlive this screen, while the handlers capture `this`; the
    // handles are kept so that onDisable can unsubscribe them.
    facebookStopped_ = FacebookLoginFlow::OnSignInStopped.subscribe([this](bool c) { onSocialStopped(c); });
    googleStopped_ = GoogleLoginListener::OnSignInStopped.subscribe([this](bool c) { onSocialStopped(c); });
}

void Login::onDisable() {
    replies_.clear();
    FacebookLoginFlow::OnSignInStopped.unsubscribe(facebookStopped_);
    GoogleLoginListener::OnSignInStopped.unsubscribe(googleStopped_);
    // The wait's callback also captures `this` and writes to an alert line, so it is ended
    // together with the subscriptions.
    answer_.cancel();
}

void Login::start() {
    show(LoginScreen, true);
    show(OtpScreen, false);
    setText(alertText, "");
    setText(alertOTPText, "");
}

// Without an input field the last accepted number stands in for the typed one.
std::string Login::numberText() const {
    return inputLoginMobileNumber ? inputLoginMobileNumber->text() : phoneNumber;
}

void Login::showNumberAlert(const std::string& msg) {
    setText(alertText, msg);
    if (inputLoginMobileNumber)
        show(inputLoginMobileNumber->gameObject().findChild("alertImage"), !msg.empty());
}

// Only a valid number reaches phoneNumber: "9876543210" is stored and clears the alert, while
// "98765" shows the invalid-number text and leaves the earlier value.
void Login::OnEditEndNumberField(const std::string& text) {
    if (text.empty()) {
        showNumberAlert(kEnterNumber);
    } else if (GlobalClass::IsMobileNumberAlso(text)) {
        phoneNumber = text;
        showNumberAlert("");
    } else {
        showNumberAlert(kInvalidNumber);
    }
}

// Needs both a connected socket and a backend ready for requests. On failure it writes to the
// given alert line, so callers pass the one on the screen being shown.
bool Login::connected(engine::Text* alert) const {
    if (SocketHandler::Inst && SocketHandler::Inst->IsConnected() && CanSendRequest()) return true;
    setText(alert, kNotConnected);
    return false;
}

void Login::OnClickBtn(const std::string& btnName) {
    playClick();
    if (btnName == "login") {
        clickLogin();
    } else if (btnName == "facebook") {
        if (connected(alertText)) {
            setText(alertText, "");
            LoginFB();
        }
    } else if (btnName == "google") {
        if (!connected(alertText)) return;
        setText(alertText, "");
        if (GoogleLoginListener::Inst)
            GoogleLoginListener::Inst->GoogleLogin();
        else
            platform::Log::error("Login: no GoogleLoginListener; Google sign-in unavailable");
    } else if (btnName == "OTPlogin") {
        clickOtpLogin();
    } else if (btnName == "changeNumber") {
        // Ends the wait for the old number, so its no-answer message cannot appear after the
        // player has gone back.
        answer_.cancel();
        if (inputLoginMobileNumber) inputLoginMobileNumber->clear();
        show(LoginScreen, true);
        show(OtpScreen, false);
    } else if (btnName == "ResendOTP") {
        clickResendOtp();
    }
}

// Number, country code and connection are checked in that order, and nothing is sent or stored
// until all three pass.
void Login::clickLogin() {
    const std::string number = numberText();
    if (!GlobalClass::IsMobileNumberAlso(number)) {
        showNumberAlert(number.empty() ? kEnterNumber : kInvalidNumber);
        return;
    }
    phoneNumber = number;
    // When the input field exists its text is used even if empty, which leads to the alert below;
    // the countryCode member counts only without a field.
    const std::string code = countryCodeInputField ? countryCodeInputField->text() : countryCode;
    if (code.empty()) {
        setText(alertText, kEnterCountryCode);
        return;
    }
    if (!connected(alertText)) return;
    countryCode = code;
    SendRequest(&SocketEventManager::SendLogin, "", "", phoneNumber, countryCode);
    auto& settings = platform::SettingsStore::instance();
    // Stored because clickOtpLogin and clickResendOtp read the number and country code from the
    // settings, not from the input fields.
    settings.setString("PHONE_NUMBER", phoneNumber);
    settings.setString("CONTRY_CODE", countryCode);
    showNumberAlert("");
    answer_.start(AnswerWait::AnswersTo("MLGN"), [this] { setText(alertText, kNoAnswer); });
}

void Login::clickOtpLogin() {
    auto& settings = platform::SettingsStore::instance();
    // Reading back the stored pair ties the code to the number it was requested for, even if
    // OnEditEndNumberField has changed phoneNumber since.
    phoneNumber = settings.getString("PHONE_NUMBER");
    countryCode = settings.getString("CONTRY_CODE");
    if (!connected(alertOTPText)) return;
    setText(alertOTPText, "");
    SendRequest(&SocketEventManager::SendLoginOTP, EnterOtp ? EnterOtp->text() : characterotp, phoneNumber,
                countryCode);
    answer_.start(AnswerWait::AnswersTo("SP"), [this] { setText(alertOTPText, kNoAnswer); });
}

void Login::clickResendOtp() {
    if (EnterOtp) EnterOtp->clear();
    auto& settings = platform::SettingsStore::instance();
    const std::string number = settings.getString("PHONE_NUMBER");
    // Cleared before the connection check, because connected writes its message to this same line
    // and a later clear would wipe it.
    setText(alertOTPText, "");
    if (number.empty() || !connected(alertOTPText)) return;
    const std::string picture = LoginProcess::Inst ? LoginProcess::Inst->PicUrl : std::string{};
    SendRequest(&SocketEventManager::SendLogin, "", picture, number, settings.getString("CONTRY_CODE"));
    answer_.start(AnswerWait::AnswersTo("MLGN"), [this] { setText(alertOTPText, kNoAnswer); });
}

void Login::EnterAnOtp() {
    characterotp = EnterOtp ? EnterOtp->text() : std::string{};
    showOtp(OTPParent, characterotp);
}

// Runs for the first request and for a resend alike, since both are answered by "MLGN"; a resend
// finds OtpScreen already shown and just gets an empty code field.
void Login::OnReceiveLogin() {
    show(LoginScreen, false);
    show(OtpScreen, true);
    if (EnterOtp) EnterOtp->clear();
    setText(alertOTPText, "");
}

// Facebook and Google both report here, with true for a cancelled sign-in and false for a failed
// one.
void Login::onSocialStopped(bool cancelled) {
    setText(alertText, cancelled ? kSignInCancelled : kSignInFailed);
}

} // namespace game
