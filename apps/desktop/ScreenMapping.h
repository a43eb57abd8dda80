#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace desktop {

class Painter;

/// Where one frame's points land in the painter's pixels (origin top-left, y down): world points
/// through the main camera, canvas points through their canvas's camera, the input's screen size
/// scaled to the painter's output.
class ScreenMapping {
  public:
    /// For the frame the painter has begun; without an application the painter's size stands in
    /// for the input's.
    explicit ScreenMapping(const Painter& painter);

    /// The main camera; null when the scene has none (then nothing of the world is drawn).
    [[nodiscard]] const engine::Camera* camera() const { return camera_; }
    /// World point through the main camera (needs a camera).
    [[nodiscard]] engine::Vector2 toPixel(engine::Vector3 world) const;
    /// Distance along the main camera's view: larger is farther.
    [[nodiscard]] float depthOf(engine::Vector3 world) const;
    [[nodiscard]] float pixelsPerUnit() const;
    /// Point of a canvas (camera-independent for overlays) to pixels.
    [[nodiscard]] engine::Vector2 canvasToPixel(const engine::Camera* cam, engine::Vector3 world) const;

  private:
    const engine::Camera* camera_ = nullptr;
    float scaleX_ = 1, scaleY_ = 1, inputHeight_ = 0;
};

} // namespace desktop
