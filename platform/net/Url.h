#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

/// A parsed http:// or ws:// address.
struct Url {
    std::string scheme; ///< "http" or "ws" (lower case)
    std::string host;   ///< host name or address, without IPv6 brackets
    std::uint16_t port = 0;
    std::string target; ///< path and query, at least "/"
};

/// Result of parsing: the address, or why it was refused.
struct UrlParse {
    std::optional<Url> url;
    std::string error;
};

/// Parses `text`. Accepts http and ws; https and wss are refused with a clear error until TLS is
/// supported. Rejects missing hosts, bad ports, user info and control characters.
[[nodiscard]] UrlParse parseUrl(const std::string& text);

} // namespace platform
