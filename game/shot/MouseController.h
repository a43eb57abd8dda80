#pragma once
#include "engine/scene/Behaviour.h"
#include "game/multiplayer/RoomEvents.h"

#include <vector>

namespace game {

/// The table's touch surface: when the finger leaves the table after aiming, the stick's pull
/// line is recorded (and mirrored to the opponent); any touch closes the settings menu.
class MouseController : public engine::Behaviour {
  public:
    void onEnable() override;
    void onDisable() override;
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;

    /// Room event: the shooter lifted the finger after aiming.
    void MouseUpForOpponent();

  private:
    bool dragging_ = false;
    /// The opponent's room events this component acts on, while enabled.
    std::vector<RoomSubscription> roomEvents_;
};

} // namespace game
