#include "game/account/Preloader.h"

namespace game {

void Preloader::awake() {
    Inst = this;
}

void Preloader::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void Preloader::StartPreLoader() {}
void Preloader::stopPreLoader() {}
void Preloader::SetPreLoaderText(const std::string& txt) {
    text_ = txt;
}

} // namespace game
