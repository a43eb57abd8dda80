#pragma once
#include "engine/scene/Behaviour.h"
#include "game/core/Json.h"

#include <string>

namespace game {

/// The room-service connection and the match events.
/// Declared with the operations other subsystems call; its own issue fills them in.
class TabrixRoomManager : public engine::Behaviour {
public:
    static inline TabrixRoomManager* Inst = nullptr;

    bool IsRoomOwner = false;
    bool isServer = false;
    bool WhenOpponentLeft = false;

    void awake() override;
    void onDestroy() override;

    /// The watcher's replay came to rest ("BALLSTABLE").
    virtual void OnOpponentBallStopedEventRecieved(const Json& data);
    /// Tells the opponent that this client takes the turn.
    virtual void TellOponentSetMyTurn(bool isCueBallMovable);
    /// Makes this client the shooter.
    virtual void SetMyTurn(bool isCueBallMovable);
    /// Connects to the room service.
    virtual void ConectRoomServerUsingUserData(const std::string& name);
};

} // namespace game
