#include "game/multiplayer/MultiplayerTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/RoomPlayingManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"

namespace game {

void registerMultiplayerTypes(engine::ComponentRegistry& r) {
    r.add<TabrixController>("TabrixController");
    r.add<TabrixRoomManager>("TabrixRoomManager");
    r.add<RoomPlayingManager>("RoomPlayingManager");
    r.add<ReConnectionHandler>("ReConnectionHandler");
}

} // namespace game
