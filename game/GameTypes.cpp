/*
 * Gathers the type registration of the game's subsystems into one call on the engine's registry,
 * passing the same registry to each subsystem in turn.
 */
#include "game/GameTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/account/LoginTypes.h"
#include "game/account/StartupTypes.h"
#include "game/backend/BackendTypes.h"
#include "game/core/CoreTypes.h"
#include "game/lobby/LobbyTypes.h"
#include "game/match_ui/MatchUiTypes.h"
#include "game/multiplayer/MultiplayerTypes.h"
#include "game/rules/RulesTypes.h"
#include "game/shot/ShotTypes.h"
#include "game/table/DressingTypes.h"
#include "game/table/TableTypes.h"

namespace game {

void registerGameTypes(engine::ComponentRegistry& registry) {
    // The whole group is registered under the key "game", which is what lets a repeated call be
    // recognised. A new subsystem's registration belongs inside this function.
    registry.addSetOnce("game", [](engine::ComponentRegistry& r) {
        registerCoreTypes(r);
        registerBackendTypes(r);
        registerStartupTypes(r);
        registerTableTypes(r);
        registerDressingTypes(r);
        registerShotTypes(r);
        registerRulesTypes(r);
        registerMatchUiTypes(r);
        registerMultiplayerTypes(r);
        registerLobbyTypes(r);
        registerLoginTypes(r);
    });
}

} // namespace game
