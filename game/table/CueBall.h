#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Singleton.h"

#include <vector>

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class MeshRenderer;
class Rigidbody;
} // namespace engine

namespace game {

/// The cue ball: its corrections, the first-contact response that sends the object ball along
/// the aimed line, its drop into a pocket and its trip to the return rail.
class CueBall : public engine::Singleton<CueBall> {
  public:
    engine::Rigidbody* body = nullptr;
    engine::Collider* ballCollider = nullptr;
    /// The cue ball's first child; drawn with the ball, turned during the first-contact response.
    engine::GameObject* cueball_child = nullptr;
    /// [0] ball click, [1] pocket drop, [2] cushion, last: cue strike.
    std::vector<engine::AudioSource*> audioSources;

    /// Unit direction of the velocity at the last physics step; zero when at rest.
    engine::Vector3 preVelocity{};
    /// Position when the scene starts (re-spot point before the break).
    engine::Vector3 IntialCueBallPos{};

    /// Every object struck during the shot, in contact order, the bed excluded.
    std::vector<engine::GameObject*> CueBallColliderObjs;
    /// The same for every physics step of a sustained contact.
    std::vector<engine::GameObject*> CueBallCollisionStayObjs;
    /// The entered pocket's first child and its child "Target1".
    engine::GameObject* AfterPotTarget1Obj = nullptr;
    engine::GameObject* AfterPotTarget2Obj = nullptr;

    bool IsFirstTargetHited = false;
    bool IsBallCollisionChecked = false;
    bool IsCueBallTriggerGoal = false;
    bool IsCueBallMoveToBottom = false;
    bool IsCueBallTouch_Bottom = false;
    bool IsCueBallPoted = false;
    bool IsCueBallPotAnimationRunning = false;
    bool IsCueBallTrigerStart = false;
    bool IsCueBallOnGrill = false;
    bool IsCueBallTouch_Turn = false;
    bool IsCueBallTouch_End = false;
    /// The potted cue ball stopped on the rail; the match controller brings a new one.
    bool canCreateNewBall = false;

    /// Fall speed towards the pocket floor, world units per second.
    static constexpr float kFallSpeed = 8.5f;
    /// A cue ball entering a pocket at this speed or slower is drawn into it.
    static constexpr float kPullSpeed = 2.5f;

    void onAwake() override;
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& c) override;
    void onCollisionStay(const engine::Collision& c) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;

    /// The first recorded contact with a ball (tag containing "ball"), or nullptr.
    [[nodiscard]] engine::GameObject* CheckFirstBallHitWithCueBall() const;
    /// Empties both contact lists.
    void ClearColliderListOfCue();
    /// Gravity off and height frozen (the shot controls are shown).
    void ResetCueBallVariables();
    /// Ends a pocket run: every pot flag cleared, the fall stopped, the body solid on the cloth's
    /// plane (no gravity, height frozen).
    void ClearPotState();
    /// Off the rail: rail flags cleared, body no longer kinematic.
    void ResetCueBall();
    /// Shows or hides the cue ball and its child.
    void EnableCueBall(bool show);
    /// Ball in hand for the next player; hides the cue ball and sends it along the rail.
    void HideCueBallAndMoveToGrill();
    /// Puts the cue ball back on the table after a scratch.
    void SetCueBallOnTableAfterPoted();

    /// The first-contact response: object ball along `u`, cue ball along the tangent or the spin.
    void DecideBallVelocityBasedOnCollisionAngleAndCollisionVelocity(engine::Rigidbody& other,
                                                                     engine::Vector3 u, float impactSpeed);

  private:
    void onBallContact(const engine::Collision& c, engine::Vector3 k, float impact);
    void onPocketFloor();
    void stopOnRail();
    void startFall();
    engine::Sequence fallIntoPocket();
    void playSound(std::size_t i, float volume);
};

} // namespace game
