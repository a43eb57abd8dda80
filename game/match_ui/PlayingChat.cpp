#include "game/match_ui/PlayingChat.h"

namespace game {

void PlayingChat::awake() { Inst = this; }

void PlayingChat::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void PlayingChat::SetSeverPredefineMsg(const Json& /*data*/) {}
void PlayingChat::DisplyMsgOnUserProfile(const Json& /*data*/) {}
void PlayingChat::DisplayImojiOnUserProfile(const Json& /*data*/) {}

} // namespace game
