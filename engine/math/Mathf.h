#pragma once
// Small numeric helpers shared by the engine and the game.
#include <algorithm>
#include <cmath>

namespace engine::mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-5f;

[[nodiscard]] inline float clamp(float v, float lo, float hi) {
    return std::clamp(v, lo, hi);
}
[[nodiscard]] inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
[[nodiscard]] inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
[[nodiscard]] inline float inverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}

/// Steps from `current` to `target` by at most `maxDelta`, never overshooting.
[[nodiscard]] inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

/// Wraps an angle in degrees into [0, 360).
[[nodiscard]] inline float wrapDegrees(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

[[nodiscard]] inline bool approximately(float a, float b) {
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

/// Ease-in-out sine, as used by the pop-up scale-in.
[[nodiscard]] inline float easeInOutSine(float t) {
    return -(std::cos(kPi * clamp01(t)) - 1.0f) / 2.0f;
}

} // namespace engine::mathf
