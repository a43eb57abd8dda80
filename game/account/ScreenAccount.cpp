// The account's side of what the match screens ask of it.
#include "game/match_ui/ScreenAccount.h"

#include "game/account/GS.h"
#include "game/account/LoadAssetBundle.h"

namespace game::screen_account {

std::string ownId() {
    return GS::ownId();
}
std::string ownName() {
    return GS::ownName();
}
std::string opponentId() {
    return GS::opponentId();
}
void loadPicture(const std::string& url, engine::GameObject* holder) {
    if (GS::Inst) GS::Inst->LoadIMG(url, true, holder);
}
bool openThroughBundle(const std::string& bundle, const std::string& scene) {
    return LoadAssetBundle::loadIfPresent(bundle, scene);
}

} // namespace game::screen_account
