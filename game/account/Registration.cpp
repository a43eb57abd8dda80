/*
 * Collects a new player's details, sends them to the backend and takes in the reply. The edit
 * handlers check what was typed and keep accepted values in member strings, and SendRegistration
 * sends from those strings rather than from the input fields. The "REG" reply, subscribed to in
 * onEnable, is copied into the user record held by GS, and then the verification screen opens.
 * That screen calls SendRegistration again for a new code and reads _mobileNum, emailAddress and
 * password from here, so these must outlast the closing of the form.
 */
#include "game/account/Registration.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/account/GS.h"
#include "game/account/GlobalClass.h"
#include "game/account/Login.h"
#include "game/account/LoginProcess.h"
#include "game/account/LoginWidgets.h"
#include "game/account/MobileVarification.h"
#include "game/backend/SendRequest.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"
#include "platform/prefs/CredentialStore.h"

using platform::Json;
using platform::JsonRead;

namespace game {

using namespace LoginWidgets;

void Registration::onAwake() {
    engine::GameObject& self = gameObject();
    FirstName_Registration = found<engine::InputField>(self, "FirstName_Registration");
    LastName_Registration = found<engine::InputField>(self, "LastName_Registration");
    EmailAddress_Registration = found<engine::InputField>(self, "EmailAddress_Registration");
    PhoneNumber_Registration = found<engine::InputField>(self, "PhoneNumber_Registration");
    EnterPassword_Registration = found<engine::InputField>(self, "EnterPassword_Registration");
    ConfirmPassword_Registration = found<engine::InputField>(self, "ConfirmPassword_Registration");
    Btn_TermsAndConditionCheck = self.findDescendant("Btn_TermsAndConditionCheck");
    alertText = found<engine::Text>(self, "Txt_Alert_Registration");
}

// The handler captures this object, so the subscription is held in replies_ and given up in
// onDisable; each enabling adds one and each disabling clears it.
void Registration::onEnable() {
    replies_.push_back(BackendReplies::subscribe(
        "REG", "Registration.OnReceiveRegistrationData",
        [this](const BackendReplies::Reply& r) { OnReceiveRegistrationData(r.data); }));
}

void Registration::onDisable() {
    replies_.clear();
    answer_.cancel();
}

void Registration::say(const std::string& msg) {
    setText(alertText, msg);
}

// Leaving the field empty keeps the name entered before.
void Registration::OnEditEndFirstName(const std::string& text) {
    if (!text.empty()) firstName = text;
}

void Registration::OnEditEndLastName(const std::string& text) {
    if (!text.empty()) lastName = text;
}

// Only an address that passes the check reaches emailAddress; accepting one also clears the
// message line.
void Registration::OnEditEndEmailId(const std::string& text) {
    if (text.empty()) return;
    if (!GlobalClass::IsValidEmail(text)) {
        say(kInvalidEmail);
        return;
    }
    emailAddress = text;
    say("");
}

void Registration::OnEditEndPhoneNumber(const std::string& text) {
    if (text.empty()) return;
    if (!GlobalClass::IsMobileNumberAlso(text)) {
        say(Login::kInvalidNumber);
        return;
    }
    mobileNumer = text;
    say("");
}

// This only judges the first entry and stores nothing; `password` is filled by
// OnEditEndConfirmPassword once both entries agree.
void Registration::OnEditEndPassword(const std::string& text) {
    const bool good = GlobalClass::IsValidPassword(text);
    // The log gets the verdict only, never the typed text.
    platform::Log::info(std::string("registration: the password ") + (good ? "follows" : "breaks") +
                        " the rule");
    say(good || text.empty() ? "" : kInvalidPassword);
}

void Registration::OnEditEndConfirmPassword(const std::string& text) {
    if (text.empty()) return;
    const std::string first = EnterPassword_Registration ? EnterPassword_Registration->text() : std::string{};
    // The rule is tested before the comparison, so two equal entries that break it are reported as
    // invalid and not accepted as a match.
    if (!GlobalClass::IsValidPassword(text)) {
        say(kInvalidPassword);
    } else if (text != first) {
        say(kPasswordsDiffer);
    } else {
        password = text;
        say("");
    }
}

// Returns false, with nothing sent, while any of the five values is empty. True means the request
// was issued, not that the backend accepted it; that shows only when "REG" arrives.
bool Registration::SendRegistration() {
    if (firstName.empty() || lastName.empty() || emailAddress.empty() || mobileNumer.empty() ||
        password.empty())
        return false;
    // LoginProcess has no branch of its own for "number", so a socket that re-opens from now on
    // leads to sign-in by the stored phone number.
    if (LoginProcess::Inst) LoginProcess::Inst->Ult = "number";
    SendRequest(&SocketEventManager::Registration, firstName, lastName, emailAddress, mobileNumer, password,
                "number");
    answer_.start(AnswerWait::AnswersTo("REG"), [this] { say(Login::kNoAnswer); });
    return true;
}

void Registration::OnClickBtn(const std::string& btnName) {
    if (btnName == "register") {
        playClick();
        // The message line is cleared on sending, so an earlier complaint does not stay beside the
        // new attempt.
        say(SendRegistration() ? "" : kIncomplete);
    } else if (btnName == "t&c") {
        playClick();
        auto* image =
            Btn_TermsAndConditionCheck ? Btn_TermsAndConditionCheck->getComponent<engine::Image>() : nullptr;
        if (!image) return;
        // This is a reference and may follow the image's current name. The else-if below matters
        // for that reason: with two separate ifs, "unchecked" could turn to "checked" and straight
        // back in one click.
        const std::string& now = image->spriteName();
        if (now == "unchecked")
            setButtonSprite(Btn_TermsAndConditionCheck, GlobalClass::dashboardFolder, "checked");
        else if (now == "checked")
            setButtonSprite(Btn_TermsAndConditionCheck, GlobalClass::dashboardFolder, "unchecked");
    } else if (btnName == "back") {
        playClick();
        CloseRegistrationScreen();
    }
}

// Shared by pointer enter and exit. Other button names change nothing, and a button that is not
// found is ignored by setButtonSprite.
void Registration::hover(const std::string& btnName, bool entered) {
    if (btnName == "register")
        setButtonSprite(gameObject().findDescendant("Btn_Register"), GlobalClass::dashboardFolder,
                        entered ? "ragister_pressed" : "register_unpressed");
    else if (btnName == "back")
        setButtonSprite(gameObject().findDescendant("Btn_RegisterBack"), GlobalClass::dashboardFolder,
                        entered ? "back_pressed" : "back_unpressed");
}

void Registration::OnPointerEnterOnBtn(const std::string& btnName) {
    hover(btnName, true);
}

void Registration::OnPointerExitOnBtn(const std::string& btnName) {
    hover(btnName, false);
}

void Registration::OpenRegistrationScreen() {
    openOnStack(gameObject());
}

// The wait ends with the screen, so its timeout message does not appear in a form that has been
// closed.
void Registration::CloseRegistrationScreen() {
    answer_.cancel();
    closeOnStack(gameObject());
}

void Registration::OnReceiveRegistrationData(const Json& e) {
    if (!GS::Inst) return;
    // A reference into GS, so each assignment below takes effect in the shared record at once and
    // is not undone if reading stops early.
    UserData& user = GS::Inst->_userData;
    // The backend keeps the password to itself; the record keeps the one the player chose.
    user.PassWord = password;
    struct Field {
        const char* key;
        std::string* into;
    };
    // The order decides what survives a malformed reply: if "mobile_no" holds an object, the name
    // and password before it are already taken, while picture, id and e-mail keep their old
    // values.
    const Field fields[] = {
        {"un", &user.Name},           {"password", &user.PassWord}, {"mobile_no", &user.MobileNumber},
        {"pp", &user.ProfilePicture}, {"unique_id", &user.Id},      {"ue", &user.EmailId}};
    for (const Field& f : fields) {
        // A reply that is not an object gives null for each key, so the loop passes without
        // changing the record.
        const Json* v = e.is_object() ? JsonRead::field(e, f.key) : nullptr;
        // A missing key is no error; the record keeps its earlier value and the next key is tried.
        if (!v) continue;
        if (v->is_object() || v->is_array()) {
            // What was read so far stays; nothing after this field is taken.
            platform::Log::error(std::string("registration reply: \"") + f.key +
                                 "\" is not a value; rest ignored");
            break;
        }
        *f.into = JsonRead::text(*v);
    }
    // Taken after the loop so that it holds the reply's number when one was sent;
    // MobileVarification sends it along with the code.
    _mobileNum = user.MobileNumber;
    auto& credentials = platform::CredentialStore::instance();
    // A password already in the store is left as it is, and an empty one is not written.
    if (!credentials.contains("PASSWORD") && !user.PassWord.empty())
        credentials.set("PASSWORD", user.PassWord);
    // Also reached after a resend, when the screen is already showing and therefore keeps its
    // message and typed text.
    if (MobileVarification::Inst) MobileVarification::Inst->OpenMobileVarificationScreen();
}

} // namespace game
