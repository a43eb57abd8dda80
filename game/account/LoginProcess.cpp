/*
 * Signs the player in without any input. A repeating check waits until both the network and the
 * socket are up, stops itself and passes control to loginByRememberedType, which chooses a request
 * from Ult. A socket that opens again leads to the same choice after a delay. The google, tavio
 * and phone number requests are each followed by awaitAnswer, which falls back to the login scene
 * when no reply comes. An empty Ult or an empty stored phone number goes straight to LoginGuest.
 */
#include "game/account/LoginProcess.h"

#include "game/account/FacebookLoginProccess.h"
#include "game/account/LoadAssetBundle.h"
#include "game/backend/NetworkCheck.h"
#include "game/backend/SendRequest.h"
#include "game/backend/SocketHandler.h"
#include "platform/log/Log.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/SettingsStore.h"

namespace game {

void LoginProcess::onAwake() {
    auto& settings = platform::SettingsStore::instance();
    Ult = settings.getString("ULT");
    UserName = settings.getString("USERNAME");
    EmailID = settings.getString("EMAILID");
    // The handler captures this object, so the id is kept for onDestroyed to remove it; otherwise
    // the event could call into a destroyed object.
    socketOpen_ = SocketHandler::OnSocketOpenCustomCall.subscribe([this] { OnGetCallFromSocketOpen(); });
    invokeRepeating("LoginProcess.check", kFirstCheck, kCheckPeriod, [this] { check(); });
}

void LoginProcess::onDestroyed() {
    SocketHandler::OnSocketOpenCustomCall.unsubscribe(socketOpen_);
}

void LoginProcess::check() {
    const bool network = NetworkCheck::IsInternetConnection();
    const bool socket = SocketHandler::Inst && SocketHandler::Inst->IsConnected();
    platform::Log::info(std::string("automatic login: network ") + (network ? "up" : "down") + ", socket " +
                        (socket ? "connected" : "not connected"));
    // Until both are up the timer stays armed. With checks due at about 0.1, 2.1 and 4.1 seconds,
    // a socket that connects after 3 seconds is picked up at 4.1.
    if (!network || !socket) return;
    checkDone_ = true;
    cancelInvoke("LoginProcess.check");
    loginByRememberedType(false);
}

// The first check passes false, so "tavio" uses its stored user name and password; the re-login
// passes true and "tavio" falls through to the phone number. A type such as "number" reaches
// loginByMobile either way.
void LoginProcess::loginByRememberedType(bool tavioByMobile) {
    if (Ult.empty()) {
        LoginGuest();
        return;
    }
    if (LoginWithRememberedSocialType()) {
        // The google request has just been sent, so its wait starts here; the facebook branch only
        // hands over to LoginFB.
        if (Ult == "google") awaitAnswer("SP");
        return;
    }
    if (Ult == "tavio" && !tavioByMobile) {
        const std::string user = platform::SettingsStore::instance().getString("UN");
        const std::string password = platform::CredentialStore::instance().get("PS");
        if (user.empty() || password.empty()) {
            platform::Log::info("automatic login: no stored credentials for this account; nothing sent");
            return;
        }
        SendRequest(&SocketEventManager::TavioLogin, user, password);
        awaitAnswer("SP");
        return;
    }
    loginByMobile();
}

void LoginProcess::loginByMobile() {
    auto& settings = platform::SettingsStore::instance();
    const std::string number = settings.getString("PHONE_NUMBER");
    if (number.empty()) {
        LoginGuest();
        return;
    }
    SendRequest(&SocketEventManager::SendSP, number, settings.getString("CONTRY_CODE"));
    awaitAnswer("SP");
}

void LoginProcess::awaitAnswer(const std::string& reply) {
    answer_.start(AnswerWait::AnswersTo(reply), [this] {
        platform::Log::error("automatic login: the backend did not answer; opening the login screen");
        LoginGuest();
    });
}

void LoginProcess::OnGetCallFromSocketOpen() {
    platform::Log::info("socket open again: login type \"" + Ult + "\"");
    if (Ult.empty()) {
        LoginGuest();
        return;
    }
    startSequence(relogin(), "LoginProcess.relogin");
}

engine::Sequence LoginProcess::relogin() {
    // Ult is read after this pause, so a type set in the meantime is the one used.
    co_await engine::WaitSeconds{kReloginDelay};
    // "tavio" signs in again by the stored number like every other non-social type.
    loginByRememberedType(true);
}

void LoginProcess::LoginGuest() {
    // One pending scene load, however often this is asked for before it runs.
    cancelInvoke("LoginProcess.loginScene");
    // The loader is looked up when the delay ends, not when the scene is asked for.
    invoke("LoginProcess.loginScene", kLoginSceneDelay, [] {
        if (LoadAssetBundle::Inst)
            LoadAssetBundle::Inst->assetsLoadAfterBundle("login", "Login");
        else
            platform::Log::error("automatic login: no scene loader; the login scene cannot open");
    });
}

void LoginProcess::RememberAccount(const std::string& username, const std::string& password) {
    platform::SettingsStore::instance().setString("UN", username);
    platform::CredentialStore::instance().set("PS", password);
}

// True means the type belongs to this method, even if LoginFB could not be run, so the caller does
// not go on to the phone number.
bool LoginProcess::LoginWithRememberedSocialType() {
    if (Ult == "facebook") {
        if (FacebookLoginProccess::Inst)
            FacebookLoginProccess::Inst->LoginFB();
        else
            platform::Log::error("automatic login: no FacebookLoginProccess; nothing sent");
        return true;
    }
    if (Ult == "google") {
        SendRequest(&SocketEventManager::SocialSignUp, UserName,
                    platform::SettingsStore::instance().getString("GoogleID"), "", "google", "", "signup");
        return true;
    }
    return false;
}

} // namespace game
