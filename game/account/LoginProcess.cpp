#include "game/account/LoginProcess.h"

#include "game/account/FacebookLoginProccess.h"
#include "game/backend/SendRequest.h"
#include "platform/log/Log.h"
#include "platform/prefs/SettingsStore.h"

namespace game {

void LoginProcess::OnGetCallFromSocketOpen() {}
void LoginProcess::LoginGuest() {}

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
