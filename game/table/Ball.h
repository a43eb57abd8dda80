#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Singleton.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class MeshRenderer;
class Rigidbody;
} // namespace engine

namespace game {

/// An object ball: its corrections on top of the engine's physics while it is on the table, its
/// scripted path down a pocket, and its pot report. `Inst` is the object ball created last (not
/// relied on).
class Ball : public engine::Singleton<Ball> {
  public:
    engine::Rigidbody* body = nullptr;
    engine::Collider* ballCollider = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;
    /// [0] ball click, [1] pocket drop, [2] cushion hit.
    std::vector<engine::AudioSource*> audioSources;

    /// Unit direction of the velocity at the last physics step; zero when at rest.
    engine::Vector3 preVelocity{};

    bool IsBallPoted = false;
    bool IsBallSendForMovement = false;
    bool IsPotAnimationRunning = false;
    bool IsBallTouch_Bottom = false;
    bool IsBallOnGrill = false;
    bool IsBallTouch_Turn = false;
    bool IsBallTouch_End = false;
    /// Re-spot points of the 8 and the 9 (the foot spot).
    engine::Vector3 EightballInitialPos{};
    engine::Vector3 NineballIntialPos{};

    /// The pocket path: 12 waypoints.
    std::vector<engine::GameObject*> GoalMovementPos;
    /// Waypoint being approached, 0 to 11.
    int index = 0;
    engine::Vector3 nextPoint{};
    /// Path speed in world units per second; raised to 6 on the way and never lowered.
    float speed = 4.0f;
    bool canBallMoveForGoal = false;
    bool isInvokeForPot = false;
    /// The entered pocket's first child and its child "Target1".
    engine::GameObject* AfterPotTarget1Obj = nullptr;
    engine::GameObject* AfterPotTarget2Obj = nullptr;

    void onAwake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& c) override;
    void onCollisionStay(const engine::Collision& c) override;
    void onTriggerEnter(engine::Collider& other) override;

    /// Stops and forgets the pocket path (the rules re-spot the ball).
    void ResetPotedAnimationVariables();
    /// Reports the finished pocket path to the rules and sends the ball to the return rail.
    void OnBallPotAnimationDone();

    /// The ball's number (its name as a decimal integer; 0 when it is not one).
    [[nodiscard]] int number() const;
    /// Shows or hides the ball's mesh.
    void setVisible(bool visible);
    /// Turns the ball's collider into a trigger or back into a solid.
    void setTrigger(bool trigger);
    [[nodiscard]] bool isTrigger() const;

  private:
    void onTableContact(const engine::Collision& c);
    void onPotedContact(const engine::Collision& c);
    void enterPocket(engine::GameObject& goal);
    void finishPotPath();
    void playSound(std::size_t i, float volume);
    void playSound(std::size_t i);
};

} // namespace game
