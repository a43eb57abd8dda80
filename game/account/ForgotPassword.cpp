/*
 * Runs both recovery steps on one screen with one message line and one wait, so starting a step
 * replaces the wait of the other. The reply subscription lives only while the screen is enabled
 * and is what reveals the second step. The wait reports a silent server and, for the reset, also
 * passes on the code that decides whether the pending account is remembered. Input is checked
 * before each request, and the first check that fails picks the message.
 */
#include "game/account/ForgotPassword.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/account/GlobalClass.h"
#include "game/account/Login.h"
#include "game/account/LoginProcess.h"
#include "game/account/LoginWidgets.h"
#include "game/account/Registration.h"
#include "game/backend/SendRequest.h"
#include "platform/log/Log.h"

namespace game {

using namespace LoginWidgets;

void ForgotPassword::onAwake() {
    EmailAdress_ForgotPassword = found<engine::InputField>(gameObject(), "EmailAdress_ForgotPassword");
    ResetContent = gameObject().findDescendant("ResetContent");
    ResetCode_ForgotPassword = found<engine::InputField>(gameObject(), "ResetCode_ForgotPassword");
    NewPassword_ForgotPassword = found<engine::InputField>(gameObject(), "NewPassword_ForgotPassword");
    alertText = found<engine::Text>(gameObject(), "Txt_Alert_ForgotPassword");
}

void ForgotPassword::onEnable() {
    // Each enable adds an entry and onDisable empties the list, so repeated opening does not pile
    // up handlers for the same reply.
    replies_.push_back(BackendReplies::subscribe("FPWD", "ForgotPassword.OnReceiveResetCode",
                                                 [this](const BackendReplies::Reply&) {
                                                     show(ResetContent, true);
                                                     say(kCodeSent);
                                                 }));
}

void ForgotPassword::onDisable() {
    replies_.clear();
    answer_.cancel();
}

void ForgotPassword::say(const std::string& msg) {
    setText(alertText, msg);
}

std::string ForgotPassword::email() const {
    return EmailAdress_ForgotPassword ? EmailAdress_ForgotPassword->text() : std::string{};
}

void ForgotPassword::OnEditEndEmailField(const std::string& text) {
    // Leaving the field empty is no mistake yet, so the message line keeps what it shows.
    if (text.empty()) return;
    const bool good = GlobalClass::IsValidEmail(text);
    platform::Log::info(std::string("password recovery: the e-mail is ") + (good ? "valid" : "not valid"));
    // A good address also wipes an earlier complaint.
    say(good ? "" : Registration::kInvalidEmail);
}

void ForgotPassword::OnCLickBtn(const std::string& btnName) {
    if (btnName == "send") {
        playClick();
        if (!GlobalClass::IsValidEmail(email())) {
            say(Registration::kInvalidEmail);
            return;
        }
        say("");
        SendRequest(&SocketEventManager::SendForgotPassword, email());
        // No answer handler is needed here: the subscription made in onEnable deals with the
        // reply, and the wait only covers its absence.
        answer_.start(AnswerWait::AnswersTo("FPWD"), [this] { say(Login::kNoAnswer); });
    } else if (btnName == "reset") {
        playClick();
        sendReset();
    } else if (btnName == "trytologin") {
        playClick();
        CloseForgotPasswordScreen();
    }
}

// Checks run in the order e-mail, code, password, with one message at a time. The e-mail is
// checked again because it can be edited after the code was requested.
void ForgotPassword::sendReset() {
    const std::string code = ResetCode_ForgotPassword ? ResetCode_ForgotPassword->text() : std::string{};
    const std::string pwd = NewPassword_ForgotPassword ? NewPassword_ForgotPassword->text() : std::string{};
    if (!GlobalClass::IsValidEmail(email())) {
        say(Registration::kInvalidEmail);
        return;
    }
    if (!GlobalClass::IsValidOtp(code)) {
        say(kEnterCode);
        return;
    }
    if (!GlobalClass::IsValidPassword(pwd)) {
        say(Registration::kInvalidPassword);
        return;
    }
    say("");
    // Copies are taken because the fields can change before the answer comes; what is remembered
    // must be what was sent.
    pendingUser_ = email();
    pendingPassword_ = pwd;
    SendRequest(&SocketEventManager::SendResetPassword, pendingUser_, code, pwd);
    // The handler runs for error pop-ups as well as for "SP", which is why it receives the code.
    answer_.start(
        AnswerWait::AnswersTo("SP"), [this] { say(Login::kNoAnswer); },
        [this](const std::string& answer) { onResetAnswer(answer); });
}

void ForgotPassword::onResetAnswer(const std::string& code) {
    // The automatic login of this account type signs in with these; keep them only once they worked.
    if (code == "SP") LoginProcess::RememberAccount(pendingUser_, pendingPassword_);
    // Both are dropped after a refusal too, so the password is not held longer than this answer
    // needs.
    pendingUser_.clear();
    pendingPassword_.clear();
}

void ForgotPassword::OnPinterEnterOnBtn(const std::string& btnName) {
    if (btnName == "send")
        setButtonSprite(gameObject().findDescendant("Btn_Send"), GlobalClass::dashboardFolder,
                        "send_pressed");
}

void ForgotPassword::OnPointerExitOnBtn(const std::string& btnName) {
    if (btnName == "send")
        setButtonSprite(gameObject().findDescendant("Btn_Send"), GlobalClass::dashboardFolder,
                        "send_unpressed");
}

void ForgotPassword::OpenForgotPasswordScreen() {
    openOnStack(gameObject());
}

// The wait is cancelled first so that its timeout cannot write on a closed screen. Hiding the
// second step makes the next opening begin with the e-mail again.
void ForgotPassword::CloseForgotPasswordScreen() {
    answer_.cancel();
    show(ResetContent, false);
    say("");
    closeOnStack(gameObject());
}

} // namespace game
