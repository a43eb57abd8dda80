/*
 * Turns a ball's name into its number, the number into its group, and a nine-ball number into its
 * rack spot, all without stored state.
 */
#include "game/core/BallInfo.h"

#include <array>
#include <charconv>

namespace game {

int ballNumber(std::string_view name) noexcept {
    int n = 0;
    const char* first = name.data();
    const char* last = first + name.size();
    if (first != last && *first == '+') ++first; // "+5" parses as a decimal integer too
    auto [ptr, ec] = std::from_chars(first, last, n);
    // The number must use up the whole name: "12" gives 12, while "12a", an empty name and a value
    // too large for int give 0.
    if (ec != std::errc{} || ptr != last || first == last) return 0;
    return n;
}

BallGroup ballGroup(int number) noexcept {
    if (number <= 7) return BallGroup::Solid;
    if (number == 8) return BallGroup::Eight;
    return BallGroup::Stripe;
}

std::optional<engine::Vector3> nineBallRackPosition(int number) noexcept {
    struct Spot {
        float x, z;
    };
    static constexpr std::array<Spot, 9> spots{{
        {4.85f, -1.0f},  // 1
        {5.375f, -1.3f}, // 2
        {5.375f, -0.7f}, // 3
        {5.9f, -1.6f},   // 4
        {5.9f, -0.4f},   // 5
        {6.425f, -1.3f}, // 6
        {6.425f, -0.7f}, // 7
        {6.95f, -1.0f},  // 8
        {5.9f, -1.0f},   // 9
    }};
    // The check must come before the lookup, whose index is number - 1: ball 9 reads entry 8, the
    // last.
    if (number < 1 || number > 9) return std::nullopt;
    const Spot s = spots[static_cast<std::size_t>(number - 1)];
    return engine::Vector3{s.x, kNineBallRackY, s.z};
}

} // namespace game
