#pragma once

// Private to platform/net: the client side of the WebSocket frame format.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::detail {

/// Appends `payload` to `out` as one final client frame (text or binary), masked with `mask`:
/// the frame a client sends for a whole message, with the shortest length form.
void appendClientFrame(std::string& out, bool binary, std::string_view payload, std::uint32_t mask);

} // namespace platform::detail
