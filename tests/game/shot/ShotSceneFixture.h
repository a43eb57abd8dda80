#pragma once
// The pool table fixture plus the shot controls: the power widget, the ball-in-hand target, the
// table's touch surface and the UI event system, attached when the scene data lacks them.
#include "game/PoolSceneFixture.h"

#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"

#include <memory>

namespace game {
class CueBallMoveHandler;
class StickController;
class StickDragController;
} // namespace game

namespace shottest {

class ShotSceneFixture : public pooltest::PoolSceneFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Screen pixel of a world point under the main camera.
    [[nodiscard]] engine::Vector2 screenOf(engine::Vector3 world) const;
    /// World point under a screen pixel on the table plane (depth 0, as the stick reads it).
    [[nodiscard]] engine::Vector3 worldOf(engine::Vector2 screen) const;
    /// Pointer input, applied in the next frame.
    void press(engine::Vector2 screen);
    void moveTo(engine::Vector2 screen);
    void lift(engine::Vector2 screen);

    /// Yaw of the aiming body, degrees in [0, 360).
    [[nodiscard]] float aimYaw() const;

    game::StickController* stick = nullptr;
    game::StickDragController* power = nullptr;
    game::CueBallMoveHandler* inHand = nullptr;

  private:
    void attachMissingShotComponents();
    std::unique_ptr<engine::EventSystem> events_;
};

/// Signed difference a - b of two angles in degrees, in (-180, 180].
[[nodiscard]] float angleDelta(float a, float b);

} // namespace shottest
