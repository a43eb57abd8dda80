#pragma once
#include "engine/scene/Singleton.h"
#include "game/account/FacebookLoginFlow.h"

namespace game {

/// The automatic sign-in of a remembered "facebook" account (LoginProcess calls `LoginFB`); the
/// same flow as the login screen's button, asking for the friends list too.
class FacebookLoginProccess : public engine::Singleton<FacebookLoginProccess>, public FacebookLoginFlow {
  public:
    FacebookLoginProccess();

    /// Starts the Facebook SDK, or reports the activation to a started one.
    void onAwake() override;
};

} // namespace game
