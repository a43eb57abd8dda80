#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Singleton.h"
#include "game/multiplayer/RoomEvents.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

/// The power widget: dragging its handle down sets the power in steps of 0.05 and draws the cue
/// stick back; letting go strikes.
class StickDragController : public engine::Singleton<StickDragController> {
  public:
    /// The handle's local y at rest, and the range it moves in.
    static constexpr float kRestY = -104.0f;
    static constexpr float kMinY = -313.0f;
    static constexpr float kMaxY = -103.0f;

    /// The power widget's handle, moved along its local y (scene data).
    engine::GameObject* stick = nullptr;
    /// A power drag is in progress.
    bool moving = false;
    /// The current power, 0 to 1.
    float stickValue = 0;
    /// The pointer's world z when the drag started.
    float dragStarFrom = 0;
    /// Grab offset: the pointer's world z at the start minus the handle's local y at the start.
    float deltaZ = 0;
    /// The stick was reset by a time-out; cleared at every turn change.
    bool IsTimeOutReceiveAndResetStick = false;

    void deserialize(engine::FieldReader& f) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    /// Finger down on the widget.
    void OnMouseDownStick();
    /// The drag on the widget starts.
    void OnMouseDragStick();
    /// Finger up: strikes with the current power when a drag was in progress.
    void OnMouseUpStick();
    /// Maps a handle position to a power, stores it and pulls the stick.
    void DragStick(float stickY);
    /// Cancels a pull in progress and puts the stick back at rest beside the cue ball.
    void ResetStick();
    /// Room event: the shooter's handle moved.
    void StickPullForOpponent(engine::Vector3 stickLocalPos, float stickYVal);
    /// Room event: the shooter touched the widget.
    void OnMouseDownOnStickForOponent();
    /// The replay of the opponent's shot starts: the widget goes back to rest.
    void StickUpForOpponent();

    /// Power for a handle local y: 0 at -107 and above, then 0.05 per band, 1 at -302.55 and below.
    [[nodiscard]] static float powerForHandleY(float y);

  private:
    [[nodiscard]] float handleY() const;
    void setHandleY(float y);

    /// The opponent's room events this component acts on, while enabled.
    std::vector<RoomSubscription> roomEvents_;
};

} // namespace game
