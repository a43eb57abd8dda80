/*
 * Formats floating-point values as text with to_chars, which ignores the locale, and writes zero
 * and non-finite values as "0".
 */
#include "platform/json/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {
template <class T> std::string shortestOf(T value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0) return "0"; // also -0
    char buf[64];
    // Working in T matters: 0.1f gives "0.1", but widened to double it would give
    // "0.10000000149011612". The shorter notation wins, so 100000 becomes "1e+05".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc{}) return "0";
    return std::string(buf, end);
}
} // namespace

std::string FloatText::shortest(float value) {
    return shortestOf(value);
}

std::string FloatText::shortest(double value) {
    return shortestOf(value);
}

std::string FloatText::general(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0) return "0";
    char buf[64];
    // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (ec != std::errc{}) return "0";
    return std::string(buf, end);
}

Json FloatText::number(float value) {
    if (!std::isfinite(value)) return 0;
    // The bound keeps the cast well inside the int64 range; 2.0f is stored as integer 2 and dumps
    // as "2", not "2.0".
    if (std::trunc(value) == value && std::fabs(value) < 9.0e15f) return static_cast<std::int64_t>(value);
    // The double nearest the float's shortest text dumps back as that same text.
    const std::string text = shortest(value);
    return std::strtod(text.c_str(), nullptr);
}

} // namespace platform
