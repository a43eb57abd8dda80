#pragma once

#include <optional>
#include <span>

namespace platform {

/// How the device reaches the network.
enum class NetworkReachability { None, Mobile, Lan };

/// Whether there is any network. On Linux: a non-loopback interface that is up with a usable
/// address means `Lan`; there is no `Mobile` here. Tests and child processes can force the
/// answer with `setOverride` or the environment variable TABRIX_REACHABILITY (none, mobile, lan).
class Reachability {
  public:
    /// What `classify` looks at for one address of an interface.
    struct InterfaceAddress {
        bool up = false;       ///< the interface is up and running
        bool loopback = false; ///< the loopback interface
        bool usable = false;   ///< an address other than link-local or unspecified
    };

    /// The current reachability: the override, else the environment, else the interfaces.
    [[nodiscard]] static NetworkReachability current();
    /// True unless `current()` is `None`.
    [[nodiscard]] static bool isReachable() { return current() != NetworkReachability::None; }
    /// Forces `current()`; `std::nullopt` goes back to asking the system.
    static void setOverride(std::optional<NetworkReachability> value);
    /// The reachability a set of interface addresses gives.
    [[nodiscard]] static NetworkReachability classify(std::span<const InterfaceAddress> addresses);
};

} // namespace platform
