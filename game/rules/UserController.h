#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

/// The two seats of a match and whose turn it is (0 = the local player, 1 = the opponent).
class UserController : public engine::Behaviour {
public:
    static inline UserController* Inst = nullptr;

    /// The backend's turn clock ran out for the current turn.
    bool IsTimeOut = false;
    /// The current shooter has struck.
    bool IsHitCue = false;

    void awake() override;
    void onDestroy() override;

    /// The opponent struck (the backend relayed "TAKESHORT").
    virtual void OnUserTurnTaken();
};

} // namespace game
