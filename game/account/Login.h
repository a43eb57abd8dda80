#pragma once
#include "engine/scene/Singleton.h"
#include "game/account/FacebookLoginFlow.h"
#include "game/core/BackendReplies.h"

#include <vector>

namespace game {

/// The login scene's screen: mobile number with one-time password, social buttons.
/// Declared with the operations other subsystems call; its own issue fills them in.
/// Its "facebook" button signs in through `LoginFB` (FacebookLoginFlow).
class Login : public engine::Singleton<Login>, public FacebookLoginFlow {
  public:
    Login();

    /// Starts the Facebook SDK, or reports the activation to a started one.
    void onAwake() override;
    /// Takes the one-time-password reply "MLGN".
    void onEnable() override;
    void onDisable() override;

    /// The backend sent the one-time password: switch to its view.
    void OnReceiveLogin();

  private:
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
