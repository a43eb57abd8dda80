#pragma once
#include <cstdint>

namespace game {

/// The table's one random source (break factor, tumbling and rolling looks). Seedable so that a
/// test or a replay can reproduce a match exactly.
class TableRandom {
  public:
    /// Restarts the sequence from `seed`.
    static void seed(std::uint32_t seed);
    /// Uniform in [lo, hi].
    [[nodiscard]] static float range(float lo, float hi);
    /// Uniform angle in [0, 360).
    [[nodiscard]] static float angle();
};

} // namespace game
