#pragma once
#include "engine/scene/Behaviour.h"
#include "game/core/Json.h"

#include <string>

namespace game {

/// Rebuilds a rejoined match.
/// Declared with the operations other subsystems call; its own issue fills them in.
class ReConnectionHandler : public engine::Behaviour {
public:
    static inline ReConnectionHandler* Inst = nullptr;

    std::string SolidUserId;
    std::string StripesUserId;

    void awake() override;
    void onDestroy() override;

    /// "TURNPASS" while rejoining.
    virtual void PassTurnSetDataOnTableAndResumePlaying(const Json& data);
    /// "TURNSTART" while rejoining.
    virtual void SetBallPositionOnTurnStartAndResumePlaying(const Json& data);
};

} // namespace game
