#pragma once

namespace platform {

/// Why a room connection ended.
enum class RoomDisconnectCause {
    ClientRequest,         ///< this client asked (`disconnect`)
    InvalidAuthentication, ///< the service refused the identity
    TakenOver,             ///< the same user id connected elsewhere
    ServerDisconnect,      ///< the service ended it with a cause this client does not know
    ConnectFailed,         ///< the connection or the service's greeting did not come in time
    ConnectionLost,        ///< an open connection broke or was closed without a word
};

/// The cause's name ("ClientRequest", ...).
[[nodiscard]] const char* roomDisconnectCauseName(RoomDisconnectCause cause) noexcept;

} // namespace platform
