// The account's side of what the lobby screens ask of it.
#include "game/lobby/LobbyAccount.h"

#include "game/account/GS.h"
#include "game/account/GlobalClass.h"
#include "game/account/LoadAssetBundle.h"
#include "game/account/LoginProcess.h"
#include "game/account/Preloader.h"

namespace game::lobby_account {

// True means a loader took the request, not that the scene has changed; that happens later and can
// still fail.
bool openThroughBundle(const std::string& bundle, const std::string& scene) {
    return LoadAssetBundle::loadIfPresent(bundle, scene);
}
void showLoading(const std::string& text) {
    Preloader::showIfPresent(text);
}
bool openPopup(engine::GameObject* panel) {
    // Without GS the panel keeps its current scale, and false tells the caller that no opening
    // animation was requested.
    if (!GS::Inst) return false;
    GS::Inst->OpenPopup(panel);
    return true;
}
void signInAsGuest() {
    if (LoginProcess::Inst) LoginProcess::Inst->LoginGuest();
}

std::string_view matchScene() {
    return GlobalClass::Pool;
}
std::string_view selectionScene() {
    return GlobalClass::GameSelection;
}
std::string_view dashboardSprites() {
    return GlobalClass::MainDashBoardFolderEightBallPool;
}

} // namespace game::lobby_account
