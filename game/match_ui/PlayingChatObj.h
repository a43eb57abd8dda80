#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

/// One button of the chat panel. Its object name tells the kind: "PreMsg" (a message) or
/// "Imoji" (an emoji).
class PlayingChatObj : public engine::Behaviour {
  public:
    /// The message's position in `PlayingChat::ServerMsg`, or the emoji number.
    int Index = 0;

    /// The button was pressed: sends its message or emoji through the chat panel.
    void OnClickBtn();
};

} // namespace game
