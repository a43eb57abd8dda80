/*
 * Lets a newly registered player prove a phone number with a one-time code. "confirm" checks the
 * code's form, sends it with the number held by Registration and stores the e-mail and password
 * once "SP" arrives. "resendotp" repeats the registration, whose reply calls
 * OpenMobileVarificationScreen again while the screen is already showing.
 */
#include "game/account/MobileVarification.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/account/GlobalClass.h"
#include "game/account/Login.h"
#include "game/account/LoginProcess.h"
#include "game/account/LoginWidgets.h"
#include "game/account/Registration.h"
#include "game/backend/SendRequest.h"

namespace game {

using namespace LoginWidgets;

void MobileVarification::onAwake() {
    EnterOtp = found<engine::InputField>(gameObject(), "EnterOtp");
    OTPParent = gameObject().findDescendant("OTPParent");
    alertText = found<engine::Text>(gameObject(), "Txt_Alert_Verification");
}

void MobileVarification::onDisable() {
    answer_.cancel();
}

void MobileVarification::EnterAnOtp() {
    characterotp = EnterOtp ? EnterOtp->text() : std::string{};
    showOtp(OTPParent, characterotp);
}

void MobileVarification::OnClickBtn(const std::string& btnName) {
    if (btnName == "confirm") {
        playClick();
        // The field is read afresh, so the check does not depend on EnterAnOtp having run;
        // characterotp serves only when there is no field.
        const std::string typed = EnterOtp ? EnterOtp->text() : characterotp;
        if (!GlobalClass::IsValidOtp(typed)) {
            setText(alertText, kEnterCode);
            return;
        }
        // This is the number Registration copied from the user record after the "REG" reply, not
        // the text typed into its form.
        const std::string number = Registration::Inst ? Registration::Inst->_mobileNum : std::string{};
        setText(alertText, "");
        SendRequest(&SocketEventManager::VerifyMobile, number, typed);
        // The new account signs in with its e-mail and password from now on.
        answer_.start(
            AnswerWait::AnswersTo("SP"), [this] { setText(alertText, Login::kNoAnswer); },
            [](const std::string& code) {
                // Credentials are stored only on "SP", so a refused code leaves the remembered
                // account unchanged.
                if (code == "SP" && Registration::Inst)
                    LoginProcess::RememberAccount(Registration::Inst->emailAddress,
                                                  Registration::Inst->password);
            });
    } else if (btnName == "resendotp") {
        playClick();
        // The old code is removed so that the player starts the new one in an empty field.
        if (EnterOtp) EnterOtp->clear();
        // The same registration again makes the backend send a new code.
        const bool sent = Registration::Inst && Registration::Inst->SendRegistration();
        setText(alertText, sent ? kCodeSent : "");
    } else if (btnName == "back") {
        playClick();
        CloseMobileVarificationScreen();
    }
}

void MobileVarification::OpenMobileVarificationScreen() {
    // A new code for the open screen keeps what it says; a fresh opening starts empty.
    if (gameObject().transform().localScale() == engine::Vector3::zero()) {
        if (EnterOtp) EnterOtp->clear();
        setText(alertText, "");
    }
    openOnStack(gameObject());
}

// The wait is cancelled before hiding, so a late timeout does not write its message into a closed
// screen.
void MobileVarification::CloseMobileVarificationScreen() {
    answer_.cancel();
    closeOnStack(gameObject());
}

} // namespace game
