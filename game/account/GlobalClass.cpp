#include "game/account/GlobalClass.h"

#include "engine/app/Application.h"

#include <regex>

namespace game {

namespace {
bool found(std::string_view text, const std::regex& re) {
    return std::regex_search(text.begin(), text.end(), re);
}
} // namespace

void GlobalClass::UpdateChips(double val) {
    if (OnupdateChips.hasListeners()) OnupdateChips.raise(val);
}

void GlobalClass::UpdateNames() {
    if (OnupdateName.hasListeners()) OnupdateName.raise();
}

std::string GlobalClass::GetCurrentScene() {
    auto* app = engine::Application::currentOrNull();
    return app ? app->scenes().activeSceneName() : std::string{};
}

bool GlobalClass::IsValidEmail(std::string_view email) {
    // Longer than any address a mail system accepts; also keeps the backtracking matcher bounded.
    if (email.empty() || email.size() > 254) return false;
    static const std::regex re{std::string(MatchEmailPattern)};
    return found(email, re);
}

bool GlobalClass::IsValidPassword(std::string_view password) {
    if (password.find(' ') != std::string_view::npos) return false;
    static const std::regex re{"^(?=.{8,})"};
    // The look-ahead only inspects the first eight characters; the matcher recurses per character.
    return found(password.substr(0, 16), re);
}

bool GlobalClass::IsOneAlpha(std::string_view alpha) {
    // Same as searching for [a-zA-Z], without the matcher's per-character recursion.
    for (char c : alpha)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

bool GlobalClass::IsMobileNumberAlso(std::string_view number) {
    static const std::regex re{"^[0-9]{10}$"};
    return number.size() == 10 && found(number, re);
}

bool GlobalClass::IsValidOtp(std::string_view number) {
    static const std::regex re{"^[0-9]{6}$"};
    return number.size() == 6 && found(number, re);
}

} // namespace game
