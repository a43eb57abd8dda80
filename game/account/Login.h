#pragma once
#include "engine/scene/Singleton.h"

namespace game {

/// The login scene's screen: mobile number with one-time password, social buttons.
/// Declared with the operations other subsystems call; its own issue fills them in.
class Login : public engine::Singleton<Login> {
  public:
    /// The backend sent the one-time password: switch to its view.
    virtual void OnReceiveLogin();
};

} // namespace game
