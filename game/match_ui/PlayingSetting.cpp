#include "game/match_ui/PlayingSetting.h"

namespace game {

void PlayingSetting::awake() { Inst = this; }

void PlayingSetting::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void PlayingSetting::CheckAndClosePopUp() {
    if (IsOpen) IsOpen = false;
}

} // namespace game
