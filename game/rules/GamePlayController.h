#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

/// The match controller: the strike, the shot lifecycle, the rules and the turn decision.
class GamePlayController : public engine::Behaviour {
public:
    static inline GamePlayController* Inst = nullptr;

    void awake() override;
    void onDestroy() override;
};

} // namespace game
