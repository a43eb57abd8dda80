#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {
class Rigidbody;
}

namespace game {

/// A swipe-spun object for trying out the touch controls: while the pointer is dragged, the
/// horizontal swipe speed times 500 turns the body about its own z axis, every physics step.
/// Plays no part in the game.
class TestScript : public engine::Behaviour {
  public:
    static constexpr float kTorquePerSwipeSpeed = 500.0f;

    void awake() override;
    void update() override;
    void fixedUpdate() override;

    /// The swipe speed of the last frame ("Mouse X" while the pointer is held, else 0).
    [[nodiscard]] float swipeSpeed() const { return swipeSpeed_; }

  private:
    engine::Rigidbody* body_ = nullptr;
    float swipeSpeed_ = 0;
};

} // namespace game
