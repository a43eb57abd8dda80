#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

/// A camera. The table camera is orthographic and looks straight down (screen right = +x, screen
/// up = +z); perspective is not modelled.
class Camera : public Component {
  public:
    Camera();
    ~Camera() override;

    /// The camera of the object tagged "MainCamera" (first one created), or nullptr.
    [[nodiscard]] static Camera* main();

    float orthographicSize = 5; ///< half the view height in world units
    /// The narrowest width-to-height ratio whose whole width stays in view: on a narrower screen
    /// the view grows taller instead of cutting its sides (0: the height is fixed).
    float minAspect = 0;
    bool orthographic = true;
    Color backgroundColor{0.1f, 0.1f, 0.1f, 1};
    float nearClip = 0.3f, farClip = 1000;

    [[nodiscard]] float pixelWidth() const;
    [[nodiscard]] float pixelHeight() const;
    /// Half the view height in world units on the current screen: `orthographicSize`, grown where
    /// the screen is narrower than `minAspect`.
    [[nodiscard]] float viewHalfHeight() const;
    /// Screen point (pixels, origin bottom-left) and a depth along the view direction -> world.
    [[nodiscard]] Vector3 screenToWorldPoint(Vector3 screen) const;
    /// World point -> screen pixels (x, y) and depth (z).
    [[nodiscard]] Vector3 worldToScreenPoint(Vector3 world) const;
    /// Origin and direction of the view ray through a screen point.
    void screenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const;

    /// Scene fields: orthographic, orthographicSize, minAspect, backgroundColor, near, far.
    void deserialize(FieldReader& f) override;
};

} // namespace engine
