#include "game/account/LoadAssetBundle.h"

namespace game {

void LoadAssetBundle::awake() {
    Inst = this;
}

void LoadAssetBundle::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void LoadAssetBundle::assetsLoadAfterBundle(const std::string& /*name*/, const std::string& /*scenename*/) {}

} // namespace game
