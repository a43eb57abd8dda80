#pragma once
#include "engine/math/Vector2.h"

#include <string_view>

namespace engine {

/// The primary pointer (mouse or first finger), in screen pixels with the origin bottom-left.
/// Front ends and tests feed it; scripts read it during the frame.
class Input {
  public:
    // Feeding (front end, tests). Takes effect in the next frame.
    void pointerDown(Vector2 screen);
    void pointerMove(Vector2 screen);
    void pointerUp(Vector2 screen);

    // Reading (scripts).
    [[nodiscard]] bool pointerHeld() const { return held_; }
    [[nodiscard]] bool pointerWentDown() const { return wentDown_; }
    [[nodiscard]] bool pointerWentUp() const { return wentUp_; }
    [[nodiscard]] Vector2 pointerPosition() const { return position_; }
    /// Pointer movement of this frame in pixels.
    [[nodiscard]] Vector2 pointerDelta() const { return delta_; }
    /// "Mouse X" / "Mouse Y": this frame's movement times the axis sensitivity.
    [[nodiscard]] float axis(std::string_view name) const;
    void setAxisSensitivity(float s) { sensitivity_ = s; }

    [[nodiscard]] float screenWidth() const { return screenWidth_; }
    [[nodiscard]] float screenHeight() const { return screenHeight_; }
    void setScreenSize(float w, float h) {
        screenWidth_ = w;
        screenHeight_ = h;
    }

    /// Loop plumbing: apply fed events at frame start, clear the per-frame flags at frame end.
    void beginFrame();
    void endFrame();

  private:
    bool held_ = false, wentDown_ = false, wentUp_ = false;
    bool pendingDown_ = false, pendingUp_ = false, pendingHeld_ = false;
    Vector2 position_{}, pendingPosition_{}, lastFramePosition_{}, delta_{};
    float sensitivity_ = 0.1f;
    float screenWidth_ = 1280, screenHeight_ = 720;
};

} // namespace engine
