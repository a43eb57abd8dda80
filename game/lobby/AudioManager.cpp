#include "game/lobby/AudioManager.h"

namespace game {

void AudioManager::awake() { Inst = this; }

void AudioManager::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void AudioManager::SetSound() {}

} // namespace game
