// The audio settings' answer to the match asking whether it may play sounds.
#include "game/rules/SoundSetting.h"

#include "game/lobby/AudioManager.h"

namespace game::sound_setting {

bool soundOn() {
    return AudioManager::Inst && AudioManager::Inst->SoundOn;
}

} // namespace game::sound_setting
