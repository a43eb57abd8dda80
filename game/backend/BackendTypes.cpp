/*
 * Registers the backend component classes under their own names in the registry it is given; it
 * creates none of them, and no entry refers to another.
 */
#include "game/backend/BackendTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/backend/GamesConfig.h"
#include "game/backend/NetworkCheck.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketEventReceiver.h"
#include "game/backend/SocketHandler.h"

namespace game {

void registerBackendTypes(engine::ComponentRegistry& r) {
    r.add<NetworkCheck>("NetworkCheck");
    r.add<GamesConfig>("GamesConfig");
    r.add<SocketHandler>("SocketHandler");
    r.add<SocketEventManager>("SocketEventManager");
    r.add<SocketEventReceiver>("SocketEventReceiver");
}

} // namespace game
