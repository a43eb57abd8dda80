#pragma once
#include <string>

namespace game {

/// A table tier as the dashboard knows it.
struct PoolTableData {
    /// The tier name ("Bronze", "Diamond", "TwoXDiamond", "rabit" ...).
    std::string PoolTableType;
    double Prize = 0;
    /// Entry fee; becomes the boot value of a match at this tier.
    double Fee = 0;
};

} // namespace game
