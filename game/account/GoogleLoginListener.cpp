/*
 * Signs a Google account in through a chain of callbacks: start the provider if needed, log in,
 * fetch the profile, pack profile and access token into one JSON text, then send a social sign-up
 * request built from it. The provider is looked up again in each callback instead of being held
 * between them. A failure up to the packing step raises OnSignInStopped for the login screen;
 * after that, a missing LoginProcess or connection is only logged and nothing is sent.
 */
#include "game/account/GoogleLoginListener.h"

#include "game/account/LoginProcess.h"
#include "game/account/SocialSdk.h"
#include "game/backend/SendRequest.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"
#include "platform/prefs/SettingsStore.h"

using platform::Json;
using platform::JsonRead;

namespace game {

void GoogleLoginListener::GoogleLogin() {
    auto* sdk = SocialSdk::provider(platform::SocialNetwork::Google);
    if (!sdk) {
        platform::Log::error("GoogleLoginListener: no Google sign-in on this build");
        OnSignInStopped.raise(false);
        return;
    }
    if (sdk->isInitialised()) {
        signIn(*sdk);
        return;
    }
    // Starting the provider finishes in a callback, so the login waits there and goes on only if
    // the provider then reports itself started.
    sdk->initialise(guard_.wrap([this] {
        auto* started = SocialSdk::provider(platform::SocialNetwork::Google);
        if (started && started->isInitialised())
            signIn(*started);
        else
            OnGoogleLogin_Failed("the Google sign-in provider did not start");
    }),
                    {});
}

void GoogleLoginListener::signIn(platform::SocialProvider& sdk) {
    sdk.logIn({"email", "profile"}, guard_.wrap([this](platform::SocialLoginResult r) {
        auto* google = SocialSdk::provider(platform::SocialNetwork::Google);
        // An empty error text becomes the reason "cancelled", also when the provider reports no
        // logged-in account. A given error text wins over the cancelled flag.
        if (!r.error.empty() || r.cancelled || !google || !google->isLoggedIn()) {
            OnGoogleLogin_Failed(r.error.empty() ? "cancelled" : r.error);
            return;
        }
        google->requestProfile(
            guard_.wrap([this](platform::SocialProfileAnswer p) { answerFromProfile(p); }));
    }));
}

void GoogleLoginListener::answerFromProfile(const platform::SocialProfileAnswer& profile) {
    auto* google = SocialSdk::provider(platform::SocialNetwork::Google);
    // Parsing runs with exceptions off: malformed text yields a value that is not an object, so
    // the single check below covers a missing result, bad JSON and JSON of another kind.
    const auto details = profile.hasResult ? Json::parse(profile.raw, nullptr, false) : Json{};
    auto token = google ? google->currentAccessToken() : std::nullopt;
    if (!details.is_object() || !token) {
        OnGoogleLogin_Failed(profile.error.empty() ? "no Google profile" : profile.error);
        return;
    }
    // The answer a sign-in plugin gives: each field only when the account shares it.
    Json res = Json::object();
    if (const Json* email = JsonRead::field(details, "email")) res["ue"] = *email;
    // The token is the one field that is always present. A profile of {"id":"42","name":"Ana"}
    // with token "t" gives {"oft":"t","gid":"42","name":"Ana"}, without "ue".
    res["oft"] = token->token;
    if (const Json* id = JsonRead::field(details, "id")) res["gid"] = *id;
    if (const Json* name = JsonRead::field(details, "name")) res["name"] = *name;
    OnGoogleLogin_Success(res.dump());
}

void GoogleLoginListener::OnGoogleLogin_Success(const std::string& res) {
    const auto in = Json::parse(res, nullptr, false);
    if (!in.is_object()) {
        platform::Log::error("GoogleLoginListener: sign-in answer is not a JSON object; nothing sent");
        return;
    }
    if (!LoginProcess::Inst) {
        platform::Log::error("GoogleLoginListener: no LoginProcess to sign in with; nothing sent");
        return;
    }
    LoginProcess& login = *LoginProcess::Inst;
    if (const Json* ue = JsonRead::field(in, "ue")) login.EmailID = JsonRead::text(*ue);
    if (const Json* oft = JsonRead::field(in, "oft")) googleAccessToken = JsonRead::text(*oft);
    if (const Json* gid = JsonRead::field(in, "gid")) {
        googleId = JsonRead::text(*gid);
        auto& settings = platform::SettingsStore::instance();
        // The stored id is written only while the key is absent, so a later sign-in with another
        // account changes googleId but not the setting.
        if (!settings.hasKey("GoogleID")) settings.setString("GoogleID", googleId);
    }
    if (const Json* name = JsonRead::field(in, "name")) login.UserName = JsonRead::text(*name);
    googleEmailId = login.EmailID;
    login.Ult = "google";
    if (!CanSendRequest()) {
        platform::Log::error("GoogleLoginListener: no backend connection; nothing sent");
        return;
    }
    Json request = SocketEventManager::Inst->SocialSignUp(login.UserName, googleId, login.EmailID, "google",
                                                          "", "signup");
    // The backend proves a sign-in by the provider's token, so the Google token goes in "oft"
    // (where the Facebook token of an earlier login in this run would name the wrong account).
    // Without one, "oft" stays as built.
    if (!googleAccessToken.empty()) request["data"]["oft"] = googleAccessToken;
    SendBuiltRequest(request);
}

void GoogleLoginListener::OnGoogleLogin_Failed(const std::string& res) {
    // The login screen stays and says so. The reason carries no token.
    platform::Log::info("GoogleLoginListener: sign-in did not complete (" + res + ")");
    // The reason is compared as a whole: exactly "cancelled" raises true, and every other text
    // counts as a failure.
    OnSignInStopped.raise(res == "cancelled");
}

} // namespace game
