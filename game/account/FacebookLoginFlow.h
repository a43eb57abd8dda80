#pragma once
#include "engine/app/LifeGuard.h"
#include "engine/scene/Event.h"
#include "platform/social/SocialProvider.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

/// The Facebook sign-in shared by the login screen and the automatic login: SDK start-up with the
/// token check, log-in, the user details, then the social "SP". The two differ only in the read
/// permissions they ask for and in the name on their log lines.
class FacebookLoginFlow {
  public:
    /// Granted permissions, comma-separated.
    std::string _Permissions;
    std::string _FacebookAccesseToken;
    std::string facebookId;

    /// What a token-info answer says about the token.
    enum class TokenVerdict {
        Valid,
        Invalid,
        /// No judgement possible (no answer, a server fault): the token is left as it is.
        Unknown,
    };

    /// Asks for the user details at once when the SDK still holds a signed-in user, else logs in.
    void LoginFB();

    /// Judges the answer of the token-info request.
    [[nodiscard]] static TokenVerdict JudgeTokenInfo(const platform::TokenInfoAnswer& answer);

    /// Re-logins in a row after a details request that came back without a result; past this
    /// the attempt stops with an error line instead of asking the provider forever.
    static constexpr int kMaxDetailRetries = 2;

    /// Raised when a Facebook sign-in ends without a request to the backend: true when the
    /// player cancelled, false when it failed. The login screen tells the player.
    static inline engine::Event<bool> OnSignInStopped;

  protected:
    FacebookLoginFlow(std::vector<std::string> readPermissions, std::string who);
    ~FacebookLoginFlow();
    FacebookLoginFlow(const FacebookLoginFlow&) = delete;
    FacebookLoginFlow& operator=(const FacebookLoginFlow&) = delete;

    /// The creation step: reports the activation to a started SDK, or starts it.
    void StartFacebook();

  private:
    void OnInitComplete();
    void OnHideUnity(bool isGameShown);
    void OnTokenInfo(const platform::TokenInfoAnswer& answer);
    void AuthCallback(const platform::SocialLoginResult& result);
    void GetUserDetails();
    void OnUserDetails(const platform::SocialProfileAnswer& answer);
    void logIn();

    std::vector<std::string> readPermissions_;
    std::string who_;
    int detailRetries_ = 0;
    /// Provider callbacks skip a component that is gone by the time they arrive.
    engine::LifeGuard guard_;
};

} // namespace game
