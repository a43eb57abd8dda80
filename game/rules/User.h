#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

/// One seat of the match (the local player or the opponent).
/// Declared with the members the table and the shot controls read; its own issue fills it in.
class User : public engine::Behaviour {
public:
    /// Eight-ball: this player has cleared their group and may now play the 8.
    bool can8BallStrike = false;
};

} // namespace game
