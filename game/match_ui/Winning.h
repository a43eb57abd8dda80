#pragma once
#include "engine/scene/Behaviour.h"
#include "game/core/Json.h"

namespace game {

/// The result screens.
/// Declared with the operations other subsystems call; its own issue fills them in.
class Winning : public engine::Behaviour {
public:
    static inline Winning* Inst = nullptr;

    void awake() override;
    void onDestroy() override;

    /// Result "WD".
    virtual void OnReceiveWinningData(const Json& data);
    /// The backend confirms the opponent is gone ("WUL").
    virtual void CheckOpponentAndDecideWinner(const Json& data);
};

} // namespace game
