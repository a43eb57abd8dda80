#include "game/account/LoginProcess.h"

namespace game {

void LoginProcess::OnGetCallFromSocketOpen() {}
void LoginProcess::LoginGuest() {}

} // namespace game
