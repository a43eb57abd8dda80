#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"

#include <vector>

namespace game {

/// The login scene's screen: mobile number with one-time password, social buttons.
/// Declared with the operations other subsystems call; its own issue fills them in.
class Login : public engine::Singleton<Login> {
  public:
    /// Takes the one-time-password reply "MLGN".
    void onEnable() override;
    void onDisable() override;

    /// The backend sent the one-time password: switch to its view.
    void OnReceiveLogin();

  private:
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
