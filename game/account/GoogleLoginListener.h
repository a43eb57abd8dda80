#pragma once
#include "engine/app/LifeGuard.h"
#include "engine/scene/Event.h"
#include "engine/scene/Singleton.h"
#include "platform/social/SocialProvider.h"

#include <memory>
#include <string>

namespace game {

/// Google sign-in. The sign-in provider answers through the two callbacks with a JSON text of
/// "ue" (e-mail), "oft" (Google token), "gid" (account id) and "name"; success ends in the social
/// "SP". Unique for the whole run: a second instance removes its own object.
class GoogleLoginListener
    : public engine::Singleton<GoogleLoginListener, engine::SecondInstance::RemovesItsObject> {
  public:
    std::string googleId;
    std::string googleAccessToken;
    std::string googleEmailId;

    /// Raised by `OnGoogleLogin_Failed`: true when the player cancelled, false when it failed.
    /// The login screen tells the player.
    static inline engine::Event<bool> OnSignInStopped;

    /// Signs a Google account in; without a Google provider on this build nothing happens.
    void GoogleLogin();
    /// The provider signed an account in; `res` is its JSON text.
    void OnGoogleLogin_Success(const std::string& res);
    /// The sign-in failed or was cancelled: nothing happens.
    void OnGoogleLogin_Failed(const std::string& res);

  private:
    void signIn(platform::SocialProvider& sdk);
    void answerFromProfile(const platform::SocialProfileAnswer& profile);

    /// Provider callbacks skip a component that is gone by the time they arrive.
    engine::LifeGuard guard_;
};

} // namespace game
