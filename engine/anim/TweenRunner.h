#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <functional>

namespace engine {

/// Runs the scale tween of the object it sits on (added by Tween). One tween per object: a new one
/// replaces the running one. If something else sets the scale while a tween runs (a pop-up hidden
/// during its scale-in), the tween gives way and stops instead of undoing that change.
class TweenRunner : public Behaviour {
  public:
    /// Starts from the current local scale; `ease` maps 0..1 to 0..1.
    void start(Vector3 to, float duration, std::function<float(float)> ease,
               std::function<void()> onComplete);
    void cancel() { running_ = false; }
    [[nodiscard]] bool running() const { return running_; }
    [[nodiscard]] Vector3 target() const { return to_; }

    void update() override;

  private:
    void write(Vector3 s);
    void finish();
    Vector3 from_{}, to_{}, written_{};
    float duration_ = 0, elapsed_ = 0;
    std::function<float(float)> ease_;
    std::function<void()> onComplete_;
    std::uint64_t startFrame_ = 0;
    bool running_ = false;
    bool initialized_ = false;
};

} // namespace engine
