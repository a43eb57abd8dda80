#include "game/account/Preloader.h"

namespace game {

void Preloader::StartPreLoader() {}
void Preloader::stopPreLoader() {}
void Preloader::SetPreLoaderText(const std::string& txt) {
    text_ = txt;
}

} // namespace game
