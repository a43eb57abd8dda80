/*
 * Routes a chat button's press to the chat panel by the object's name, testing "Imoji" before
 * "PreMsg"; other names do nothing.
 */
#include "game/match_ui/PlayingChatObj.h"

#include "engine/scene/GameObject.h"
#include "game/match_ui/PlayingChat.h"

namespace game {

void PlayingChatObj::OnClickBtn() {
    PlayingChat* chat = PlayingChat::Inst;
    if (!chat) return;
    const std::string& name = gameObject().name();
    if (name.find("Imoji") != std::string::npos)
        chat->OnClickEmoji(Index);
    else if (name.find("PreMsg") != std::string::npos)
        chat->OnClickPreMsg(Index);
}

} // namespace game
