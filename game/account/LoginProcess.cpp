#include "game/account/LoginProcess.h"

namespace game {

void LoginProcess::awake() {
    Inst = this;
}

void LoginProcess::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void LoginProcess::OnGetCallFromSocketOpen() {}
void LoginProcess::LoginGuest() {}

} // namespace game
