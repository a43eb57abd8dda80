#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Singleton.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
class Image;
class LineRenderer;
class Rigidbody;
} // namespace engine

namespace game {

/// The aim guide: where the cue ball will first touch something (ghost ball), where a struck
/// object ball will run, where the cue ball will glance off, and whether the target is legal
/// (white or red ring). The predicted direction and the name of the object met are what the
/// strike and the first contact use, so the object ball leaves along the line shown.
class DrawLineHandler : public engine::Singleton<DrawLineHandler> {
  public:
    /// Ball number passed for a cushion or pocket.
    static constexpr int kNoBall = 16;
    /// Sweep length of both predictions.
    static constexpr float kSweepDistance = 100.0f;

    /// The aiming body "DummyCueBall".
    engine::GameObject* dummyCueBallObj = nullptr;
    /// The cue line (on the aiming body).
    engine::LineRenderer* LRDummyCueBall = nullptr;
    /// The object-ball line (on the ghost ball).
    engine::LineRenderer* LRCueBallTargetObject = nullptr;
    /// The last sweep result.
    std::optional<engine::RaycastHit> dummyCueBallHit;
    /// The predicted object-ball direction.
    engine::Vector3 dummyCueHitNormalPoint{};

    void start() override;

    /// Recomputes and draws the prediction (called every frame the table is at rest and aimable).
    void DrawLine();
    /// Sets the ring to "white_ring" or "red_ring" for the ball (or cushion) aimed at.
    void ShowBallIndicatorBasedOnUserBall(int ballNum, const std::string& colliderName);
    /// The prediction after a cushion: the ball the mirrored aim meets next.
    void DetectAfterBorderBallHitDir(const engine::RaycastHit& hit);

    /// Whether the ball numbered `n` may be hit first by the player to move.
    [[nodiscard]] static bool isLegalTarget(int n);

  private:
    void lookUp();
    void setLine(engine::LineRenderer* lr, std::initializer_list<engine::Vector3> pts);
    [[nodiscard]] float lineHeight(float offset) const;

    engine::GameObject* ghost_ = nullptr;
    engine::GameObject* ghost2_ = nullptr;
    engine::GameObject* dirMarker_ = nullptr;
    engine::Rigidbody* dummyBody_ = nullptr;
    engine::Rigidbody* ghostBody_ = nullptr;
    engine::Image* ring_ = nullptr;
};

} // namespace game
