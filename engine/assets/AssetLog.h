#pragma once
#include <functional>
#include <string>

namespace engine {

/// Where the asset layer reports bad data. By default one "[error] ..." line on stderr; tests and
/// tools install their own sink to collect the lines.
class AssetLog {
  public:
    using Sink = std::function<void(const std::string& line)>;

    /// Reports one error line.
    static void error(const std::string& line);
    /// Replaces the sink (an empty one restores stderr). Returns the previous sink.
    static Sink setSink(Sink sink);
};

} // namespace engine
