#include "game/account/Login.h"

namespace game {

void Login::awake() {
    Inst = this;
}

void Login::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void Login::OnReceiveLogin() {}

} // namespace game
