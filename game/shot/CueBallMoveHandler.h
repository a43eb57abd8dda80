#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Singleton.h"
#include "game/multiplayer/RoomEvents.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace game {

/// Ball in hand: a touch target on the cue ball. The player presses it, drags the cue ball within
/// the allowed area (behind the head string on the break) and lets go; the drop is accepted only
/// over the cloth. While the ball is held the stick and the aim guide are hidden.
class CueBallMoveHandler : public engine::Singleton<CueBallMoveHandler> {
  public:
    /// Where the cue ball's centre may be put (world x and z).
    static constexpr float kMinX = -8.43f;
    static constexpr float kMaxX = 9.1f;
    static constexpr float kBreakMaxX = -4.15f;
    static constexpr float kMinZ = -5.3f;
    static constexpr float kMaxZ = 3.3f;
    /// Depth below the camera at which the dragged ball is carried.
    static constexpr float kDragDepth = 5.0f;

    /// A drag is in progress.
    bool dragging = false;
    /// The cue ball is in hand: from the first press (or a forced placing) until an accepted drop.
    bool IsBallDragging = false;
    /// Screen offset between the cue ball and the finger at the press.
    engine::Vector3 OffSet{};
    /// The handler's position at the start of the current frame's move.
    engine::Vector3 initPos{};
    /// Marker shown while the ball is moved, hand symbol offering ball in hand, break-area highlight.
    engine::GameObject* BallMoveSprite = nullptr;
    engine::GameObject* UserHandSprite = nullptr;
    engine::GameObject* MovementHighlightSprite = nullptr;

    void onAwake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onPointerDown() override;
    void onPointerUp() override;

    void ShowHandOnCueBall(bool show);
    void ShowMoveAria(bool show);
    void EnableObjectForTouch(bool on);
    /// Hand symbol, touch collider and ball-being-moved marker all on or all off.
    void ResetMovementObjs(bool on);
    /// Enters the held state: hides the hand, shows the markers, hides or shows the aim objects.
    void SetBallForMove(bool isEnable);
    /// The cue ball's spot was occupied: the player must place it by hand.
    void SetBallForMovement();
    /// Accepts the drop: the ball goes on the cloth and the aim comes back.
    void SetCueBallOnTable();

    /// Room events of the opponent's ball in hand.
    void DragBeginForOpponent();
    void BallDragForOpponent(engine::Vector3 pos);
    /// The opponent let go; where the ball lands comes with the accepted-drop event.
    void DragEndForOpponent();
    /// Room event: the opponent's drop was accepted.
    void SetBallOnBaseForOpponent();

    /// Whether a drop here is accepted: the cue ball's sweep straight down meets the cloth.
    [[nodiscard]] bool isDropAccepted() const;
    /// Clamps a position into the in-hand area (x limited behind the head string on the break).
    [[nodiscard]] static engine::Vector3 clampToArea(engine::Vector3 p);

  private:
    [[nodiscard]] engine::GameObject* cueBall() const;
    [[nodiscard]] engine::Collider* touchCollider() const;
    void dragStep();
    void release();

    engine::GameObject* imageNamed(const char* name);

    /// The opponent's room events this component acts on, while enabled.
    std::vector<RoomSubscription> roomEvents_;
};

} // namespace game
