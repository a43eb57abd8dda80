#pragma once
#include "engine/scene/Singleton.h"
#include "game/account/AnswerWait.h"
#include "game/core/BackendReplies.h"
#include "platform/json/Json.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class InputField;
class Text;
} // namespace engine

namespace game {

/// The registration form: name, e-mail, mobile number and password, each taken only when its
/// end-of-edit check passes; "register" sends "REG", whose reply opens the mobile verification.
/// A screen of the screen stack.
class Registration : public engine::Singleton<Registration> {
  public:
    engine::InputField* FirstName_Registration = nullptr;
    engine::InputField* LastName_Registration = nullptr;
    engine::InputField* EmailAddress_Registration = nullptr;
    engine::InputField* PhoneNumber_Registration = nullptr;
    engine::InputField* EnterPassword_Registration = nullptr;
    engine::InputField* ConfirmPassword_Registration = nullptr;
    engine::GameObject* Btn_TermsAndConditionCheck = nullptr;
    /// The form's message line ("Txt_Alert_Registration").
    engine::Text* alertText = nullptr;

    std::string firstName;
    std::string lastName;
    std::string emailAddress;
    std::string mobileNumer;
    /// The accepted password; memory only, never logged.
    std::string password;
    /// The mobile number of the last registration reply.
    std::string _mobileNum;

    static constexpr const char* kInvalidEmail = "Please enter a valid e-mail address.";
    static constexpr const char* kInvalidPassword = "The password needs at least 8 characters and no spaces.";
    static constexpr const char* kPasswordsDiffer = "The passwords do not match.";
    static constexpr const char* kIncomplete = "Please fill in every field.";

    /// Finds the six inputs, the check button and the message line by their names.
    void onAwake() override;
    /// Takes the registration reply "REG".
    void onEnable() override;
    void onDisable() override;

    void OnEditEndFirstName(const std::string& text);
    void OnEditEndLastName(const std::string& text);
    void OnEditEndEmailId(const std::string& text);
    void OnEditEndPhoneNumber(const std::string& text);
    /// Checks the rule and says so; stores nothing.
    void OnEditEndPassword(const std::string& text);
    void OnEditEndConfirmPassword(const std::string& text);
    /// "register", "t&c", "back".
    void OnClickBtn(const std::string& btnName);
    /// Hover images of "register" and "back".
    void OnPointerEnterOnBtn(const std::string& btnName);
    void OnPointerExitOnBtn(const std::string& btnName);
    void OpenRegistrationScreen();
    void CloseRegistrationScreen();
    /// The registration reply's "data": fills the player's record, keeps the number.
    void OnReceiveRegistrationData(const platform::Json& e);

    /// Sends "REG" with the accepted values (again for a new code); false when one is missing.
    bool SendRegistration();

  private:
    void say(const std::string& msg);
    void hover(const std::string& btnName, bool entered);

    std::vector<BackendReplies::Subscription> replies_;
    AnswerWait answer_{*this, "Registration.answer"};
};

} // namespace game
