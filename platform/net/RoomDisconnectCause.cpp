/*
 * Gives each disconnect cause its enumerator's spelling as static text, which the caller must not
 * free.
 */
#include "platform/net/RoomDisconnectCause.h"

namespace platform {

const char* roomDisconnectCauseName(RoomDisconnectCause cause) noexcept {
    switch (cause) {
    case RoomDisconnectCause::ClientRequest:
        return "ClientRequest";
    case RoomDisconnectCause::InvalidAuthentication:
        return "InvalidAuthentication";
    case RoomDisconnectCause::TakenOver:
        return "TakenOver";
    case RoomDisconnectCause::ServerDisconnect:
        return "ServerDisconnect";
    case RoomDisconnectCause::ConnectFailed:
        return "ConnectFailed";
    case RoomDisconnectCause::ConnectionLost:
        return "ConnectionLost";
    }
    // Reached only by a number that matches no enumerator, so the result is never null.
    return "?";
}

} // namespace platform
