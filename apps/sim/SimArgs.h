#pragma once
#include "ScenarioFile.h"

#include <optional>
#include <string>
#include <vector>

namespace sim {

/// Thrown for a bad command line: the message is the one line the user sees.
struct UsageError {
    std::string message;
};

/// Reads "--name value" options one by one with strict number parsing.
class SimArgs {
  public:
    explicit SimArgs(std::vector<std::string> args) : args_(std::move(args)) {}

    [[nodiscard]] bool done() const { return pos_ >= args_.size(); }
    /// The next option name ("--seconds"); throws UsageError when it is not an option.
    std::string option();
    /// The value after an option; throws UsageError when missing.
    std::string value(const std::string& option);
    /// A finite number in [lo, hi].
    double number(const std::string& option, double lo, double hi);
    /// "8ball" or "9ball".
    GameKind game(const std::string& option);
    /// "X,Z": two finite numbers.
    std::pair<double, double> pair(const std::string& option);

  private:
    std::vector<std::string> args_;
    std::size_t pos_ = 0;
};

/// Parses a whole string as a finite double.
std::optional<double> parseNumber(const std::string& s);

} // namespace sim
