#pragma once
#include "engine/scene/Behaviour.h"
#include "game/core/Json.h"

namespace game {

/// Ball-state replication between the two clients.
/// Declared with the operations other subsystems call; its own issue fills them in.
class RoomPlayingManager : public engine::Behaviour {
public:
    static inline RoomPlayingManager* Inst = nullptr;

    void awake() override;
    void onDestroy() override;

    /// The shooter's table report "TURNPASS".
    virtual void CheckAndMatchBallPositions(const Json& data);
    /// The shooter struck the cue ball.
    virtual void ShotMyTurn();
};

} // namespace game
