#pragma once

namespace game {

/// How the socket address is found: by the server choice, or (unused) a fixed WebSocket address.
enum class ConnectionType { ChooseServer = 0, WebSocket = 1 };

} // namespace game
