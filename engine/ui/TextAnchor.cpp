/*
 * Converts anchor names to enum values, and anchors to placement factors by arithmetic on the enum
 * order.
 */
#include "engine/ui/TextAnchor.h"

#include <array>
#include <utility>

namespace engine {

bool parseTextAnchor(const std::string& s, TextAnchor& out) {
    static const std::array<std::pair<const char*, TextAnchor>, 9> names{{
        {"UpperLeft", TextAnchor::UpperLeft},
        {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},
        {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter},
        {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},
        {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight},
    }};
    // The match is exact, including case; on failure out keeps its earlier value.
    for (auto& [n, a] : names)
        if (s == n) {
            out = a;
            return true;
        }
    return false;
}

float horizontalFactor(TextAnchor a) {
    // Relies on the enumerators running row by row, three to a row: MiddleRight is 5, and 5 % 3 =
    // 2 gives 1, while 5 / 3 = 1 gives a vertical factor of 0.5.
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}

float verticalFactor(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

} // namespace engine
