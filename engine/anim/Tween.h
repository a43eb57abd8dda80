#pragma once
#include "engine/math/Vector3.h"

#include <functional>

namespace engine {

class GameObject;
class TweenRunner;

/// Scale tweens on game time.
class Tween {
  public:
    /// The pop-up scale-in: 0.2 s with ease-in-out sine.
    static constexpr float kPopupSeconds = 0.2f;

    /// Tweens the local scale of `target` to `to`, replacing a tween already running on it. The
    /// tween advances while the object is active. Returns the runner (to cancel or inspect it).
    static TweenRunner* scaleTo(GameObject& target, Vector3 to, float duration = kPopupSeconds,
                                std::function<float(float)> ease = nullptr,
                                std::function<void()> onComplete = nullptr);
    /// Scales `target` up to (1, 1, 1) over 0.2 s, eased in and out.
    static TweenRunner* openPopup(GameObject& target, std::function<void()> onComplete = nullptr);
    /// Stops a running tween on `target`; the scale stays where it is.
    static void cancel(GameObject& target);
    [[nodiscard]] static bool isTweening(const GameObject& target);
};

} // namespace engine
