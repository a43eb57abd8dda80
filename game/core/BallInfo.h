#pragma once
// Ball identity: a ball is named by its number; its group follows from the number.
#include "engine/math/Vector3.h"

#include <optional>
#include <string_view>

namespace game {

/// The group a ball number belongs to.
enum class BallGroup { Solid, Eight, Stripe };

/// Number of the ball named `name`: the name as a decimal integer, 0 when it is not one.
[[nodiscard]] int ballNumber(std::string_view name) noexcept;
/// At most 7 is a solid (0 included), 8 the eight ball, above 8 a stripe.
[[nodiscard]] BallGroup ballGroup(int number) noexcept;
[[nodiscard]] inline bool isSolid(int number) noexcept {
    return ballGroup(number) == BallGroup::Solid;
}
[[nodiscard]] inline bool isStripe(int number) noexcept {
    return ballGroup(number) == BallGroup::Stripe;
}

/// Height of ball centres on the cloth.
inline constexpr float kBallCentreY = 6.0f;
/// Height of the nine-ball rack.
inline constexpr float kNineBallRackY = 6.04f;
/// Re-spot point of the 8 and the 9 (the foot spot).
inline constexpr engine::Vector3 kFootSpot{5.9f, 6.0f, -1.0f};

/// Nine-ball rack spot of ball `number` (1 to 9): a diamond with the 1 at the apex and the 9 in
/// the centre; none for other numbers.
[[nodiscard]] std::optional<engine::Vector3> nineBallRackPosition(int number) noexcept;

} // namespace game
