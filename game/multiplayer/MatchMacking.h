#pragma once
#include "engine/scene/Behaviour.h"
#include "game/core/Json.h"

namespace game {

/// The matchmaking screen.
/// Declared with the operations other subsystems call; its own issue fills them in.
class MatchMacking : public engine::Behaviour {
public:
    static inline MatchMacking* Inst = nullptr;

    void awake() override;
    void onDestroy() override;

    /// Table complete "SET".
    virtual void OnMatchPlayerFind(const Json& data);
};

} // namespace game
