#pragma once
#include "engine/scene/Event.h"
#include "engine/scene/Singleton.h"
#include "game/account/AnswerWait.h"
#include "game/account/FacebookLoginFlow.h"
#include "game/core/BackendReplies.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class InputField;
class Text;
} // namespace engine

namespace game {

/// The login scene's screen: mobile number with country code, then the one-time password typed
/// into "EnterOtp" and shown in the boxes of "OTPParent"; the Facebook and Google buttons. Every
/// path ends in the backend's login reply "SP", which opens the game selection.
class Login : public engine::Singleton<Login>, public FacebookLoginFlow {
  public:
    engine::GameObject* LoginScreen = nullptr;
    engine::GameObject* OtpScreen = nullptr;
    engine::InputField* inputLoginMobileNumber = nullptr;
    engine::InputField* countryCodeInputField = nullptr;
    std::string phoneNumber;
    std::string countryCode;
    engine::Text* alertText = nullptr;
    engine::Text* alertOTPText = nullptr;
    engine::InputField* EnterOtp = nullptr;
    engine::GameObject* OTPParent = nullptr;
    std::string characterotp;
    /// Copies of "UN" and "PS"; "PS" is a password, kept in memory only.
    std::string Uname;
    std::string Pass;

    // The screen's own texts.
    static constexpr const char* kEnterNumber = "Please enter mobile number!";
    static constexpr const char* kInvalidNumber = "Please enter valid mobile number!";
    static constexpr const char* kEnterCountryCode = "Please enter country code";
    static constexpr const char* kNotConnected = "No connection to the server. Please try again.";
    static constexpr const char* kNoAnswer = "The server did not answer. Please try again.";
    static constexpr const char* kSignInCancelled = "Sign-in was cancelled.";
    static constexpr const char* kSignInFailed = "Sign-in failed. Please try again.";

    Login();

    void deserialize(engine::FieldReader& f) override;
    /// Finds the views and inputs the scene did not assign, reads "UN"/"PS", prepares Facebook.
    void onAwake() override;
    /// Takes the one-time-password reply "MLGN"; listens for social sign-ins that stop.
    void onEnable() override;
    void onDisable() override;
    /// The number view shown, the OTP view hidden, both message lines empty.
    void start() override;

    /// The player finished editing the number (`text` is the field's text).
    void OnEditEndNumberField(const std::string& text);
    /// "login", "facebook", "google", "OTPlogin", "changeNumber", "ResendOTP".
    void OnClickBtn(const std::string& btnName);
    /// The OTP input changed: the boxes show it.
    void EnterAnOtp();
    /// The backend sent the one-time password: switch to its view.
    void OnReceiveLogin();

  private:
    void clickLogin();
    void clickOtpLogin();
    void clickResendOtp();
    void showNumberAlert(const std::string& msg);
    [[nodiscard]] bool connected(engine::Text* alert) const;
    [[nodiscard]] std::string numberText() const;
    void onSocialStopped(bool cancelled);

    std::vector<BackendReplies::Subscription> replies_;
    AnswerWait answer_{*this, "Login.answer"};
    engine::Event<bool>::Id facebookStopped_ = 0;
    engine::Event<bool>::Id googleStopped_ = 0;
};

} // namespace game
