/*
 * Signs a player in through a chain of provider callbacks: log-in, then the profile details, then
 * one sign-up request to the backend with the name, id and e-mail. Start-up is a separate path
 * that initialises the SDK and, when a token is left from an earlier session, checks it and either
 * stores it again or logs out. The provider is looked up afresh in the steps rather than kept, and
 * a null one means there is no Facebook support to work with. The callbacks handed to it are
 * wrapped by guard_, because they can arrive after this object has gone. The retry count is the
 * state that ties the log-in and details steps together.
 */
#include "game/account/FacebookLoginFlow.h"

#include "engine/app/Application.h"
#include "game/account/GS.h"
#include "game/account/LoginProcess.h"
#include "game/account/SocialSdk.h"
#include "game/backend/SendRequest.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/SettingsStore.h"

using platform::Json;
using platform::JsonRead;

namespace game {

using platform::SocialNetwork;

namespace {
platform::SocialProvider* facebook() {
    return SocialSdk::provider(SocialNetwork::Facebook);
}
// Joins with commas and no trailing one: {"email", "public_profile"} gives "email,public_profile",
// and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : ",") + item;
    return out;
}
} // namespace

FacebookLoginFlow::FacebookLoginFlow(std::vector<std::string> readPermissions, std::string who)
    : readPermissions_(std::move(readPermissions)), who_(std::move(who)) {}

FacebookLoginFlow::~FacebookLoginFlow() = default;

// The activation is reported on both paths: at once when the SDK is already running, otherwise
// from OnInitComplete. The token check belongs to the second path only, so a started SDK is not
// asked again.
void FacebookLoginFlow::StartFacebook() {
    auto* sdk = facebook();
    if (!sdk) return;
    if (sdk->isInitialised()) {
        sdk->activateApp();
        return;
    }
    sdk->initialise(guard_.wrap([this] { OnInitComplete(); }),
                    guard_.wrap([this](bool shown) { OnHideUnity(shown); }));
}

void FacebookLoginFlow::OnInitComplete() {
    auto* sdk = facebook();
    if (!sdk) return;
    // The completion callback also comes after a failed start, so the state is asked here before
    // the SDK is used.
    if (!sdk->isInitialised()) {
        platform::Log::error(who_ + ": the Facebook SDK did not initialise");
        return;
    }
    sdk->activateApp();
    // Without a token nobody is signed in and there is nothing to check.
    if (sdk->currentAccessToken())
        sdk->checkToken(guard_.wrap([this](platform::TokenInfoAnswer a) { OnTokenInfo(a); }));
}

void FacebookLoginFlow::OnHideUnity(bool isGameShown) {
    // The game stands still while the provider's own pages cover it.
    engine::appTime().setTimeScale(isGameShown ? 1.0f : 0.0f);
}

FacebookLoginFlow::TokenVerdict FacebookLoginFlow::JudgeTokenInfo(const platform::TokenInfoAnswer& answer) {
    // The token-info page describes a good token ({"access_token", "token_type", "expires_in"})
    // and answers a bad one with an error object, mostly with status 400. So: a 2xx object without
    // "error" is valid; an "error" object or a 4xx status is invalid; no answer, a 5xx or a body
    // that is not an object says nothing, and the token is kept rather than a player signed out
    // over a network fault. An empty body (2xx) is taken as valid too, as the page never sends one
    // for a bad token.
    if (!answer.answered || answer.status >= 500) return TokenVerdict::Unknown;
    // Parsing with exceptions off turns a broken body into a discarded value, which is not an
    // object. An HTML error page therefore gives hasError false and is judged by its status alone.
    const auto body = Json::parse(answer.body, nullptr, false);
    const bool hasError = body.is_object() && body.contains("error");
    // The error object is tested before the status range, so a 200 whose body holds "error" is
    // Invalid. A 404 with an unreadable body is Invalid too.
    if (hasError || (answer.status >= 400 && answer.status < 500)) return TokenVerdict::Invalid;
    // What is left here is below 200 or in the 3xx range, such as a 302 without an error object,
    // and proves nothing about the token.
    if (answer.status < 200 || answer.status > 299) return TokenVerdict::Unknown;
    // This must come before the object test: an empty body does not parse, so the last line would
    // call it Unknown.
    if (answer.body.empty()) return TokenVerdict::Valid;
    return body.is_object() ? TokenVerdict::Valid : TokenVerdict::Unknown;
}

void FacebookLoginFlow::OnTokenInfo(const platform::TokenInfoAnswer& answer) {
    auto* sdk = facebook();
    if (!sdk) return;
    switch (JudgeTokenInfo(answer)) {
    case TokenVerdict::Valid:
        // The token is read again because the answer comes later than the question; if it has gone
        // meanwhile, nothing is stored.
        if (auto token = sdk->currentAccessToken()) {
            platform::SettingsStore::instance().setString("PER", joined(token->permissions));
            platform::CredentialStore::instance().set("AT", token->token);
        }
        break;
    case TokenVerdict::Invalid:
        platform::Log::info(who_ + ": the stored Facebook token is no longer good; logged out");
        sdk->logOut();
        break;
    case TokenVerdict::Unknown:
        platform::Log::error(who_ + ": Facebook token check without a verdict (" +
                             (answer.answered ? "status " + std::to_string(answer.status) : answer.error) +
                             "); token kept");
        break;
    }
}

void FacebookLoginFlow::LoginFB() {
    auto* sdk = facebook();
    if (!sdk) {
        platform::Log::error(who_ + ": no Facebook sign-in on this build");
        // Listeners are told even though nothing was started, so a screen that waits for an
        // outcome gets one.
        OnSignInStopped.raise(false);
        return;
    }
    // Only a new attempt by the caller resets the count. Resetting it in AuthCallback would let
    // failing details and repeated log-ins follow each other without end.
    detailRetries_ = 0;
    if (sdk->isLoggedIn()) {
        GetUserDetails();
        return;
    }
    logIn();
}

void FacebookLoginFlow::logIn() {
    facebook()->logIn(readPermissions_,
                      guard_.wrap([this](platform::SocialLoginResult r) { AuthCallback(r); }));
}

void FacebookLoginFlow::AuthCallback(const platform::SocialLoginResult& result) {
    auto* sdk = facebook();
    if (!sdk) return;
    // The error is tested first because a failed log-in also leaves no token, and would otherwise
    // be reported as a cancellation.
    if (!result.error.empty()) {
        platform::Log::error(who_ + ": Facebook login failed: " + result.error);
        OnSignInStopped.raise(false);
        return;
    }
    // A token counts only while the SDK says the user is logged in. No token and no error together
    // mean that the player backed out, hence the true raised below.
    auto token = sdk->isLoggedIn() ? sdk->currentAccessToken() : std::nullopt;
    if (!token) {
        platform::Log::info(who_ + ": Facebook login cancelled");
        OnSignInStopped.raise(true);
        return;
    }
    // Permissions and token are kept in the members and in the stores before the details are
    // requested, so they stay stored even if that request fails.
    _Permissions = joined(token->permissions);
    platform::SettingsStore::instance().setString("PER", _Permissions);
    _FacebookAccesseToken = token->token;
    platform::CredentialStore::instance().set("AT", _FacebookAccesseToken);
    if (GS::Inst) GS::Inst->AT = _FacebookAccesseToken;
    GetUserDetails();
}

// Needs a provider: both callers, LoginFB and AuthCallback, have checked for one just before.
void FacebookLoginFlow::GetUserDetails() {
    facebook()->requestProfile(guard_.wrap([this](platform::SocialProfileAnswer a) { OnUserDetails(a); }));
}

void FacebookLoginFlow::OnUserDetails(const platform::SocialProfileAnswer& answer) {
    if (!answer.hasResult) {
        // With a limit of 2, the first and second failures raise the count to 1 and 2 and log in
        // again; the third makes it 3 and gives up. One attempt thus asks for the details three
        // times at most.
        if (++detailRetries_ > kMaxDetailRetries) {
            platform::Log::error(who_ + ": Facebook user details unavailable (" + answer.error +
                                 "); gave up");
            OnSignInStopped.raise(false);
            return;
        }
        platform::Log::error(who_ + ": Facebook user details without a result (" + answer.error +
                             "); logging in again");
        logIn();
        return;
    }
    const auto details = Json::parse(answer.raw, nullptr, false);
    // An unreadable answer ends the attempt without a retry, unlike an answer with no result.
    if (!details.is_object()) {
        platform::Log::error(who_ + ": Facebook user details are not a JSON object; nothing sent");
        OnSignInStopped.raise(false);
        return;
    }
    if (!LoginProcess::Inst) {
        platform::Log::error(who_ + ": no LoginProcess to sign in with; nothing sent");
        return;
    }
    LoginProcess& login = *LoginProcess::Inst;
    // Fields are copied only when present; an absent one leaves its member as it was, and the
    // request below sends what the members then hold.
    if (const Json* id = JsonRead::field(details, "id")) facebookId = JsonRead::text(*id);
    if (const Json* name = JsonRead::field(details, "name")) login.UserName = JsonRead::text(*name);
    if (const Json* email = JsonRead::field(details, "email")) login.EmailID = JsonRead::text(*email);
    login.Ult = "facebook";
    SendRequest(&SocketEventManager::SocialSignUp, login.UserName, facebookId, login.EmailID, "facebook", "",
                "signup");
}

} // namespace game
