/*
 * Joins the request builders to the socket handler, which is given the finished JSON.
 */
#include "game/backend/SendRequest.h"

#include "game/backend/SocketHandler.h"

using platform::Json;

namespace game {

bool CanSendRequest() {
    return SocketEventManager::Inst && SocketHandler::Inst;
}

void SendBuiltRequest(const Json& request) {
    SocketHandler::Inst->SendData(request);
}

} // namespace game
