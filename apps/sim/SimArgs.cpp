/*
 * Reads command-line options through one cursor over the argument list. Callers loop until done(),
 * take a name with option() and then, if it has a value, call one of the typed readers, which all
 * go through value(). Each step moves the cursor on, so the order of calls must follow the command
 * line. Bad input ends in a UsageError.
 */
#include "SimArgs.h"

#include <charconv>
#include <cmath>

namespace sim {

std::optional<double> parseNumber(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole string, so "1.5x" and " 2" fail. from_chars also reads "inf"
    // and "nan", which isfinite turns away.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

GameKind SimArgs::game(const std::string& option) {
    const std::string g = value(option);
    const auto kind = parseGameName(g);
    if (!kind) throw UsageError{option + " wants 8ball or 9ball, not \"" + g + "\""};
    return *kind;
}

// Call only while done() is false, since the argument is read without a bounds check.
std::string SimArgs::option() {
    const std::string& a = args_[pos_++];
    if (a.size() < 3 || a.rfind("--", 0) != 0) throw UsageError{"unexpected argument \"" + a + "\""};
    return a;
}

std::string SimArgs::value(const std::string& option) {
    if (done()) throw UsageError{option + " needs a value"};
    return args_[pos_++];
}

double SimArgs::number(const std::string& option, double lo, double hi) {
    std::string v = value(option);
    auto n = parseNumber(v);
    if (!n || *n < lo || *n > hi)
        throw UsageError{option + " wants a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", got \"" + v + "\""};
    return *n;
}

std::pair<double, double> SimArgs::pair(const std::string& option) {
    std::string v = value(option);
    auto comma = v.find(',');
    auto a = comma == std::string::npos ? std::nullopt : parseNumber(v.substr(0, comma));
    // The split is at the first comma, so "1,2,3" leaves "2,3" here and is refused.
    auto b = comma == std::string::npos ? std::nullopt : parseNumber(v.substr(comma + 1));
    if (!a || !b) throw UsageError{option + " wants X,Z (two numbers), got \"" + v + "\""};
    return {*a, *b};
}

} // namespace sim
