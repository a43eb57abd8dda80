/*
 * Connects the login scene's component classes to the names under which the engine's registry
 * knows them. registerLoginTypes first adds each class under its type name, then binds operation
 * names to member functions through two helpers, one for methods that take a text and one for
 * methods that take nothing. Both helpers wrap the method pointer in a lambda of the same shape,
 * so the registry can call either kind alike.
 */
#include "game/account/LoginTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/account/FacebookLoginProccess.h"
#include "game/account/ForgotPassword.h"
#include "game/account/GoogleLoginListener.h"
#include "game/account/Login.h"
#include "game/account/LoginProcess.h"
#include "game/account/MobileVarification.h"
#include "game/account/Registration.h"

#include <string>

namespace game {

namespace {
/// Binds each operation `name` of T that takes the event's text (or the binding's argument).
template <class T>
void textOps(engine::ComponentRegistry& r, const char* type,
             std::initializer_list<std::pair<const char*, void (T::*)(const std::string&)>> ops) {
    // The lambda copies the method pointer because the list exists only during this call, while
    // the lambda is handed to the registry. For example, "OnClickBtn" on Login with the argument
    // "login" runs OnClickBtn("login") on that object.
    for (const auto& [name, op] : ops)
        r.addOperationOf<T>(type, name, [op](T& t, const std::string& a) { (t.*op)(a); });
}
// The counterpart for methods without parameters. The method pointer type in the list keeps the
// two apart: a method that takes a text does not compile here, nor does a plain one in textOps.
template <class T>
void plainOps(engine::ComponentRegistry& r, const char* type,
              std::initializer_list<std::pair<const char*, void (T::*)()>> ops) {
    // The lambda still accepts the text, to have the same signature as in textOps, but drops it.
    for (const auto& [name, op] : ops)
        r.addOperationOf<T>(type, name, [op](T& t, const std::string&) { (t.*op)(); });
}
} // namespace

// A new button or input handler needs an entry here as well as its method. The compiler checks the
// method pointer but not the name string beside it, so a misspelt name still builds.
void registerLoginTypes(engine::ComponentRegistry& r) {
    r.add<Login>("Login");
    r.add<LoginProcess>("LoginProcess");
    r.add<Registration>("Registration");
    r.add<MobileVarification>("MobileVarification");
    r.add<ForgotPassword>("ForgotPassword");
    r.add<GoogleLoginListener>("GoogleLoginListener");
    r.add<FacebookLoginProccess>("FacebookLoginProccess");

    // T is written out in these calls because it cannot be deduced from the nested braces.
    textOps<Login>(
        r, "Login",
        {{"OnClickBtn", &Login::OnClickBtn}, {"OnEditEndNumberField", &Login::OnEditEndNumberField}});
    // EnterAnOtp reads the input field itself, so it needs no text from the event.
    plainOps<Login>(r, "Login", {{"EnterAnOtp", &Login::EnterAnOtp}});
    textOps<Registration>(r, "Registration",
                          {{"OnClickBtn", &Registration::OnClickBtn},
                           {"OnEditEndFirstName", &Registration::OnEditEndFirstName},
                           {"OnEditEndLastName", &Registration::OnEditEndLastName},
                           {"OnEditEndEmailId", &Registration::OnEditEndEmailId},
                           {"OnEditEndPhoneNumber", &Registration::OnEditEndPhoneNumber},
                           {"OnEditEndPassword", &Registration::OnEditEndPassword},
                           {"OnEditEndConfirmPassword", &Registration::OnEditEndConfirmPassword},
                           {"OnPointerEnterOnBtn", &Registration::OnPointerEnterOnBtn},
                           {"OnPointerExitOnBtn", &Registration::OnPointerExitOnBtn}});
    plainOps<Registration>(r, "Registration",
                           {{"OpenRegistrationScreen", &Registration::OpenRegistrationScreen},
                            {"CloseRegistrationScreen", &Registration::CloseRegistrationScreen}});
    textOps<MobileVarification>(r, "MobileVarification", {{"OnClickBtn", &MobileVarification::OnClickBtn}});
    plainOps<MobileVarification>(
        r, "MobileVarification",
        {{"EnterAnOtp", &MobileVarification::EnterAnOtp},
         {"OpenMobileVarificationScreen", &MobileVarification::OpenMobileVarificationScreen},
         {"CloseMobileVarificationScreen", &MobileVarification::CloseMobileVarificationScreen}});
    textOps<ForgotPassword>(r, "ForgotPassword",
                            {{"OnCLickBtn", &ForgotPassword::OnCLickBtn},
                             {"OnEditEndEmailField", &ForgotPassword::OnEditEndEmailField},
                             {"OnPinterEnterOnBtn", &ForgotPassword::OnPinterEnterOnBtn},
                             {"OnPointerExitOnBtn", &ForgotPassword::OnPointerExitOnBtn}});
    plainOps<ForgotPassword>(r, "ForgotPassword",
                             {{"OpenForgotPasswordScreen", &ForgotPassword::OpenForgotPasswordScreen},
                              {"CloseForgotPasswordScreen", &ForgotPassword::CloseForgotPasswordScreen}});
}

} // namespace game
