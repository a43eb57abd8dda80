#pragma once

namespace game {

/// State of the backend socket; `Open` and `Running` count as connected.
enum class SocketState { None = 0, Close = 1, Connecting = 2, Open = 3, Running = 4, Error = 5 };

} // namespace game
