#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// SHA-256, for deriving ids that do not expose the machine's own identifiers.
class Sha256 {
  public:
    using Digest = std::array<uint8_t, 32>;

    /// The digest of `data`.
    [[nodiscard]] static Digest hash(std::string_view data);
    /// Lower-case hex of the first `bytes` bytes of `digest`.
    [[nodiscard]] static std::string hex(const Digest& digest, size_t bytes = 32);
};

} // namespace platform
