#include "game/account/Login.h"

namespace game {

void Login::OnReceiveLogin() {}

} // namespace game
