#pragma once

#include "platform/net/MainThreadPoster.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The two sign-in networks the game offers.
enum class SocialNetwork { Facebook, Google };

/// "facebook" or "google".
[[nodiscard]] std::string_view socialNetworkName(SocialNetwork network);

/// How a log-in attempt ended. Success is neither cancelled nor an error.
struct SocialLoginResult {
    /// The player closed the provider's page.
    bool cancelled = false;
    /// Why the provider could not sign in; "" when it did not fail.
    std::string error;
};

/// The token of the signed-in account and the permissions it grants.
struct SocialAccessToken {
    std::string token;
    std::vector<std::string> permissions;
};

/// The profile request's answer, as a graph request gives it: the raw JSON text of the account's
/// "id", "name" and "email" (each only when the provider shares it), or no result.
struct SocialProfileAnswer {
    bool hasResult = false;
    std::string raw;
    std::string error;
};

/// The token-info request's answer as it came back; judging it is the caller's.
struct TokenInfoAnswer {
    /// False when no answer arrived (transport failure); `error` says why.
    bool answered = false;
    int status = 0;
    std::string body;
    std::string error;
};

/// What the game takes from a sign-in SDK. Every callback runs on the main thread, through the
/// poster the provider was made with, never inline and never after the provider is destroyed.
class SocialProvider {
  public:
    using InitDone = std::function<void()>;
    /// Argument: whether the game is shown (false while the provider's own pages cover it).
    using GameShown = std::function<void(bool shown)>;
    using LoginDone = std::function<void(SocialLoginResult)>;
    using ProfileDone = std::function<void(SocialProfileAnswer)>;
    using TokenInfoDone = std::function<void(TokenInfoAnswer)>;

    virtual ~SocialProvider() = default;

    [[nodiscard]] virtual SocialNetwork network() const = 0;
    /// Starts the SDK; `done` runs once when that has finished, well or not (see isInitialised).
    virtual void initialise(InitDone done, GameShown gameShown) = 0;
    [[nodiscard]] virtual bool isInitialised() const = 0;
    /// Reports the app's activation to the provider.
    virtual void activateApp() = 0;
    /// True while a signed-in account's token is held.
    [[nodiscard]] virtual bool isLoggedIn() const = 0;
    /// Signs an account in, asking for `readPermissions`.
    virtual void logIn(std::vector<std::string> readPermissions, LoginDone done) = 0;
    /// The signed-in account's "id", "name" and "email".
    virtual void requestProfile(ProfileDone done) = 0;
    /// The current token, if an account is signed in.
    [[nodiscard]] virtual std::optional<SocialAccessToken> currentAccessToken() const = 0;
    /// Asks the provider about the current token (its token-info request).
    virtual void checkToken(TokenInfoDone done) = 0;
    virtual void logOut() = 0;
};

/// Where the development provider signs in and which test account it picks.
struct DevSocialOptions {
    /// The dev backend's sign-in address, ".../dev-social/sign-in".
    std::string signInUrl;
    /// The test account; read at each log-in so tests and the desktop app can switch it.
    std::function<std::string()> account;
    /// "" (sign in), "cancelled" or "failed"; read at each log-in.
    std::function<std::string()> outcome;
};

/// The provider named by `choice` ("dev"), or nullptr with an error line for any other name.
[[nodiscard]] std::unique_ptr<SocialProvider>
makeSocialProvider(std::string_view choice, SocialNetwork network, DevSocialOptions devOptions, PostFn post);

} // namespace platform
