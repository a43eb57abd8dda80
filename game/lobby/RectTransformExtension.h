#pragma once
#include "engine/ui/Rect.h"

namespace engine {
class Canvas;
class RectTransform;
} // namespace engine

namespace game {

/// Screen rectangles of UI rectangles, for screens that move out of the keyboard's way.
class RectTransformExtension {
  public:
    /// The screen rectangle of `rectTransform` with the origin at the top-left of the screen: x, y
    /// its top-left corner, then width and height in pixels. Mapped through the canvas's camera
    /// unless the canvas is an overlay (or missing). `screenHeight` is the screen's height in pixels.
    [[nodiscard]] static engine::Rect GetScreenRect(const engine::RectTransform& rectTransform,
                                                    const engine::Canvas* canvas, float screenHeight);
    /// The same with the running application's screen height.
    [[nodiscard]] static engine::Rect GetScreenRect(const engine::RectTransform& rectTransform,
                                                    const engine::Canvas* canvas);
};

} // namespace game
