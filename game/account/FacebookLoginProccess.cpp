/*
 * Gives the shared sign-in flow its three read permissions and log name, and starts the SDK on
 * awake.
 */
#include "game/account/FacebookLoginProccess.h"

namespace game {

FacebookLoginProccess::FacebookLoginProccess()
    : FacebookLoginFlow({"public_profile", "email", "user_friends"}, "FacebookLoginProccess") {}

void FacebookLoginProccess::onAwake() {
    StartFacebook();
}

} // namespace game
