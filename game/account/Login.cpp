#include "game/account/Login.h"

namespace game {

Login::Login() : FacebookLoginFlow({"public_profile", "email"}, "Login") {}

void Login::onAwake() {
    StartFacebook();
}

void Login::onEnable() {
    using Reply = BackendReplies::Reply;
    replies_.push_back(BackendReplies::subscribe("MLGN", "Login.OnReceiveLogin",
                                                 [this](const Reply&) { OnReceiveLogin(); }));
}

void Login::onDisable() {
    replies_.clear();
}

void Login::OnReceiveLogin() {}

} // namespace game
