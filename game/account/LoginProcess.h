#pragma once
#include "engine/scene/Singleton.h"

#include <string>

namespace game {

/// Automatic sign-in by the remembered login type and re-login after a re-opened socket.
/// Declared with the operations other subsystems call; its own issue fills them in.
class LoginProcess : public engine::Singleton<LoginProcess> {
  public:
    std::string Ult;
    std::string UserName;
    std::string EmailID;
    std::string PicUrl;

    /// Listener of the re-opened socket: starts the re-login.
    virtual void OnGetCallFromSocketOpen();
    /// Opens the login scene.
    virtual void LoginGuest();

    /// The automatic sign-in of a remembered social account, for the first check and the
    /// re-login alike: "facebook" runs `FacebookLoginProccess.LoginFB()`, "google" sends the
    /// social "SP" with the stored "GoogleID", the remembered name and no e-mail. False (nothing
    /// done) for any other `Ult`.
    bool LoginWithRememberedSocialType();
};

} // namespace game
