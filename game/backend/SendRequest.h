#pragma once
#include "game/backend/SocketEventManager.h"
#include "platform/json/Json.h"

#include <utility>

namespace game {

/// Whether the catalogue and the socket handler are both loaded.
[[nodiscard]] bool CanSendRequest();
/// Hands a built request to the socket handler (callers check `CanSendRequest` first).
void SendBuiltRequest(const platform::Json& request);

/// Builds one catalogue request and sends it: `SendRequest(&SocketEventManager::WD, winner)`.
/// Without the catalogue or the socket handler nothing is built or sent and the result is false.
template <class... Params, class... Args>
bool SendRequest(platform::Json (SocketEventManager::*build)(Params...) const, Args&&... args) {
    if (!CanSendRequest()) return false;
    SendBuiltRequest((SocketEventManager::Inst->*build)(std::forward<Args>(args)...));
    return true;
}

} // namespace game
