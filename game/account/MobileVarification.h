#pragma once
#include "engine/scene/Singleton.h"
#include "game/account/AnswerWait.h"

#include <string>

namespace engine {
class GameObject;
class InputField;
class Text;
} // namespace engine

namespace game {

/// The mobile verification after a registration: the code typed into "EnterOtp" shows in the
/// boxes of "OTPParent"; "confirm" proves the number with "VMOBILE", whose login reply "SP" signs
/// the new account in. A screen of the screen stack.
class MobileVarification : public engine::Singleton<MobileVarification> {
  public:
    engine::InputField* EnterOtp = nullptr;
    engine::GameObject* OTPParent = nullptr;
    std::string characterotp;
    /// The screen's message line ("Txt_Alert_Verification").
    engine::Text* alertText = nullptr;

    static constexpr const char* kEnterCode = "Please enter the 6-digit code.";
    static constexpr const char* kCodeSent = "A new code is on its way.";

    void onAwake() override;
    void onDisable() override;

    /// The OTP input changed: the boxes show it.
    void EnterAnOtp();
    /// "confirm", "resendotp", "back".
    void OnClickBtn(const std::string& btnName);
    void OpenMobileVarificationScreen();
    void CloseMobileVarificationScreen();

  private:
    AnswerWait answer_{*this, "MobileVarification.answer"};
};

} // namespace game
