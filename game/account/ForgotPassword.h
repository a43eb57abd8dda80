#pragma once
#include "engine/scene/Singleton.h"
#include "game/account/AnswerWait.h"
#include "game/core/BackendReplies.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class InputField;
class Text;
} // namespace engine

namespace game {

/// Password recovery: "send" asks the backend for a reset code for the account's e-mail
/// ("FPWD"); its reply shows the code and new-password fields, and "reset" sets the new
/// password ("RPWD"), whose login reply "SP" signs the player in. A screen of the screen stack.
class ForgotPassword : public engine::Singleton<ForgotPassword> {
  public:
    engine::InputField* EmailAdress_ForgotPassword = nullptr;
    /// The second step, hidden until a code was sent: "ResetContent" with its two inputs.
    engine::GameObject* ResetContent = nullptr;
    engine::InputField* ResetCode_ForgotPassword = nullptr;
    engine::InputField* NewPassword_ForgotPassword = nullptr;
    /// The screen's message line ("Txt_Alert_ForgotPassword").
    engine::Text* alertText = nullptr;

    static constexpr const char* kCodeSent = "A reset code was sent to your e-mail address.";
    static constexpr const char* kEnterCode = "Please enter the 6-digit code.";

    void onAwake() override;
    /// Takes the reply "FPWD" (a code was sent).
    void onEnable() override;
    void onDisable() override;

    /// Checks the e-mail and says so.
    void OnEditEndEmailField(const std::string& text);
    /// "send", "reset", "trytologin".
    void OnCLickBtn(const std::string& btnName);
    /// Hover images of "send".
    void OnPinterEnterOnBtn(const std::string& btnName);
    void OnPointerExitOnBtn(const std::string& btnName);
    void OpenForgotPasswordScreen();
    void CloseForgotPasswordScreen();

  private:
    void say(const std::string& msg);
    [[nodiscard]] std::string email() const;
    void sendReset();
    void onResetAnswer(const std::string& code);

    std::vector<BackendReplies::Subscription> replies_;
    AnswerWait answer_{*this, "ForgotPassword.answer"};
    /// The account and new password of a reset on its way; remembered for the automatic login
    /// only once the backend signs the player in with them.
    std::string pendingUser_;
    std::string pendingPassword_;
};

} // namespace game
