#pragma once
#include "engine/scene/Behaviour.h"

#include <string>

namespace game {

/// The footer messages of the match screen.
/// Declared with the members the table uses; its own issue fills it in.
class PlayingInstructionController : public engine::Behaviour {
public:
    static inline PlayingInstructionController* Inst = nullptr;

    void awake() override;
    void onDestroy() override;

    /// The cue ball went down a pocket.
    virtual void ShowCueBallPotedInstruction();
    /// The first ball struck was not one the player may hit; `msg` follows the player's name.
    virtual void ShowWrongBallHitedInstruction(const std::string& msg);
};

} // namespace game
