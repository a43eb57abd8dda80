#pragma once
#include <cstdint>

namespace engine {

/// The clocks of one application. Tests advance them by hand through Application::advance.
class Time {
  public:
    /// Frame step (scaled); inside a physics step it is the fixed step, as scripts expect.
    [[nodiscard]] float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ * timeScale_ : deltaTime_; }
    [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    [[nodiscard]] float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
    [[nodiscard]] float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    [[nodiscard]] float maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(float m) { maximumDeltaTime_ = m; }

    /// Game time since start (scaled).
    [[nodiscard]] double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    [[nodiscard]] double fixedTime() const { return fixedTime_; }
    /// Real time since start (unscaled; advanced by the loop's own clock).
    [[nodiscard]] double realtimeSinceStartup() const { return realtime_; }
    [[nodiscard]] std::uint64_t frameCount() const { return frameCount_; }
    [[nodiscard]] std::uint64_t fixedStepCount() const { return fixedStepCount_; }
    [[nodiscard]] bool inFixedStep() const { return inFixedStep_; }

  private:
    friend class Application;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 1.0f / 120.0f;
    float timeScale_ = 1;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double time_ = 0;
    double fixedTime_ = 0;
    double realtime_ = 0;
    std::uint64_t frameCount_ = 0;
    std::uint64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace engine
