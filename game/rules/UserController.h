#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

/// The two seats of a match and whose turn it is (0 = the local player, 1 = the opponent).
class UserController : public engine::Behaviour {
public:
    static inline UserController* Inst = nullptr;

    void awake() override;
    void onDestroy() override;
};

} // namespace game
