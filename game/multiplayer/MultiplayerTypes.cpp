/*
 * Enters five multiplayer components into the component registry by name, and gives MatchMacking a
 * named operation that takes a string.
 */
#include "game/multiplayer/MultiplayerTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/multiplayer/MatchMacking.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/RoomPlayingManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"

#include <string>

namespace game {

void registerMultiplayerTypes(engine::ComponentRegistry& r) {
    r.add<TabrixController>("TabrixController");
    r.add<TabrixRoomManager>("TabrixRoomManager");
    r.add<RoomPlayingManager>("RoomPlayingManager");
    r.add<ReConnectionHandler>("ReConnectionHandler");
    r.add<MatchMacking>("MatchMacking");
    // The lambda hands its string to OnClickBtns unchanged; the registered name is separate text
    // and does not follow a rename of the method.
    r.addOperationOf<MatchMacking>("MatchMacking", "OnClickBtns",
                                   [](MatchMacking& m, const std::string& a) { m.OnClickBtns(a); });
}

} // namespace game
