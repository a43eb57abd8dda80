#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Singleton.h"

#include <functional>

namespace engine {
class GameObject;
class Rigidbody;
} // namespace engine

namespace game {

class Ball;
class CueBall;

/// The ball-return rail beside the table: potted balls roll from its start over the bend to the
/// end stop and queue up there.
class PotedBall : public engine::Singleton<PotedBall> {
  public:
    engine::GameObject* GrillStartPoint = nullptr;
    engine::GameObject* GrillTurnPoint = nullptr;
    engine::GameObject* GrillEndPoint = nullptr;
    /// Balls placed on the rail that have not yet passed the rail's counter trigger.
    int PotedBallCounter = 0;

    /// Roll speeds in world units per second.
    static constexpr float kTurnSpeed = 10.0f;
    static constexpr float kEndSpeed = 8.5f;
    /// Name of the cue ball's rail sequence.
    static constexpr const char* kCueBallRail = "CueBallOnGrill";

    void onAwake() override;

    /// Puts a potted object ball on the rail (staggered behind balls still in transit) and rolls
    /// it to the end of the queue.
    engine::Sequence ShowBallOnGrill(Ball* ball);
    /// Puts the potted cue ball on the rail and rolls it to the end.
    engine::Sequence ShowCueBAllOnGrill(CueBall* cueBall);
    /// Stops the cue ball's rail trip (a new cue ball is brought to the table).
    void StopCueBallOnGrill();

  private:
    engine::Sequence rollToTurn(engine::Rigidbody& body, std::function<bool()> touchedTurn,
                                std::function<void()> reachedTurn);
    [[nodiscard]] engine::Vector3 rollingEuler() const;
};

} // namespace game
