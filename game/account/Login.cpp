#include "game/account/Login.h"

namespace game {

void Login::awake() {
    Inst = this;
}

void Login::onEnable() {
    using Reply = BackendReplies::Reply;
    replies_.push_back(BackendReplies::subscribe("MLGN", "Login.OnReceiveLogin",
                                                 [this](const Reply&) { OnReceiveLogin(); }));
}

void Login::onDisable() {
    replies_.clear();
}

void Login::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void Login::OnReceiveLogin() {}

} // namespace game
