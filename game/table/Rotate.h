#pragma once
#include "engine/math/Quaternion.h"
#include "engine/scene/Behaviour.h"

namespace game {

/// A spinner: turns about the vertical axis at a steady rate from the rotation it starts with.
class Rotate : public engine::Behaviour {
  public:
    static constexpr float kDegreesPerSecond = 100.0f;

    void start() override;
    void update() override;

    /// Degrees turned so far, kept within [0, 360).
    [[nodiscard]] float angle() const { return angle_; }

  private:
    engine::Quaternion startRotation_;
    float angle_ = 0;
};

} // namespace game
