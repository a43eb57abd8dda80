#include "game/lobby/UserProfile.h"

namespace game {

void UserProfile::awake() {
    Inst = this;
}

void UserProfile::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void UserProfile::OnReceiveMPData(const Json& /*data*/) {}
void UserProfile::OnReceiveGALEvent(const Json& /*data*/) {}
void UserProfile::updateProfilePicture() {}

} // namespace game
