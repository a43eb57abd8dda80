#pragma once
#include "engine/scene/Event.h"
#include "engine/scene/Singleton.h"
#include "game/account/AnswerWait.h"

#include <string>

namespace game {

/// Automatic sign-in with the login type remembered from the last successful login, once the
/// backend socket is connected, and sign-in again whenever the socket re-opens after a drop.
/// With nothing remembered it opens the login scene. Lives for the whole run.
class LoginProcess : public engine::Singleton<LoginProcess> {
  public:
    std::string Ult;
    std::string UserName;
    std::string EmailID;
    std::string PicUrl;

    /// Seconds after creation of the first check, and between checks until one finds the socket.
    static constexpr float kFirstCheck = 0.1f;
    static constexpr float kCheckPeriod = 2.0f;
    /// Wait after a re-opened socket before signing in again.
    static constexpr float kReloginDelay = 2.0f;
    /// Wait before the login scene loads (the splash's progress bar stops first).
    static constexpr float kLoginSceneDelay = 0.3f;

    /// Reads the remembered type, name and e-mail; listens for the re-opened socket; starts the
    /// periodic check.
    void onAwake() override;

    /// Listener of the re-opened socket: starts the re-login.
    virtual void OnGetCallFromSocketOpen();
    /// Opens the login scene.
    virtual void LoginGuest();

    /// The automatic sign-in of a remembered social account, for the first check and the
    /// re-login alike: "facebook" runs `FacebookLoginProccess.LoginFB()`, "google" sends the
    /// social "SP" with the stored "GoogleID", the remembered name and no e-mail. False (nothing
    /// done) for any other `Ult`.
    bool LoginWithRememberedSocialType();

    /// Keeps the user name and password of an account that signs in with them ("UN", and "PS"
    /// in the credential store), for the automatic login of the "tavio" type. Called only once
    /// the backend has signed the player in with them.
    static void RememberAccount(const std::string& username, const std::string& password);

    /// The periodic check has found the socket and signed in (or opened the login scene).
    [[nodiscard]] bool checkDone() const { return checkDone_; }

  protected:
    void onDestroyed() override;

  private:
    void check();
    void loginByRememberedType(bool tavioByMobile);
    void loginByMobile();
    engine::Sequence relogin();
    /// After an automatic request: with no answer at all the player gets the login scene.
    void awaitAnswer(const std::string& reply);

    bool checkDone_ = false;
    engine::Event<>::Id socketOpen_ = 0;
    AnswerWait answer_{*this, "LoginProcess.answer"};
};

} // namespace game
