#include "game/account/LoadAssetBundle.h"

namespace game {

void LoadAssetBundle::assetsLoadAfterBundle(const std::string& /*name*/, const std::string& /*scenename*/) {}

} // namespace game
