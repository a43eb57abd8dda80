// The lobby's side of what the match screens ask of it.
#include "game/match_ui/ScreenLobby.h"

#include "game/lobby/AudioManager.h"
#include "game/lobby/ErrorPopUp.h"

namespace game::screen_lobby {

bool soundOn() {
    return AudioManager::Inst && AudioManager::Inst->SoundOn;
}
void playClick() {
    if (AudioManager::Inst) AudioManager::Inst->PlayClickSound();
}
void closeErrorPopUp() {
    if (ErrorPopUp::Inst) ErrorPopUp::Inst->CloseErrorPopUp();
}

} // namespace game::screen_lobby
