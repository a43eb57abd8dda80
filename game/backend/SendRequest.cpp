#include "game/backend/SendRequest.h"

#include "game/backend/SocketHandler.h"

namespace game {

bool CanSendRequest() {
    return SocketEventManager::Inst && SocketHandler::Inst;
}

void SendBuiltRequest(const Json& request) {
    SocketHandler::Inst->SendData(request);
}

} // namespace game
