#pragma once
#include "platform/json/Json.h"

#include <string>

namespace platform {

/// Single-precision values as the backend expects them: the shortest decimal text that reads back
/// as the same float, with no ".0" on whole numbers (1.0f -> "1", 1.5f -> "1.5").
class FloatText {
  public:
    [[nodiscard]] static std::string shortest(float value);
    /// The same value as a JSON number that dumps to `shortest` (a whole number as an integer).
    /// Non-finite values become 0: JSON has no form for them and "null" breaks the backend.
    [[nodiscard]] static Json number(float value);
    /// A double written the same way ("100" for 100.0, "99.5").
    [[nodiscard]] static std::string shortest(double value);
    /// A double for people: up to 15 significant digits, no grouping, no trailing zeros, an
    /// exponent only past them (100000 -> "100000", 2.5 -> "2.5").
    [[nodiscard]] static std::string general(double value);
};

} // namespace platform
