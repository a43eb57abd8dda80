#include "game/lobby/UserProfile.h"

namespace game {

void UserProfile::OnReceiveMPData(const Json& /*data*/) {}
void UserProfile::OnReceiveGALEvent(const Json& /*data*/) {}
void UserProfile::updateProfilePicture() {}

} // namespace game
