/*
 * Fills the component registry with the types a match uses. registerGameTypes runs the
 * registrations of the table, dressing, shot, rules and match UI parts, then adds the chat panel
 * with its click operations, and ends with a list of managers that are added only where their name
 * is still free.
 */
#include "game/core/GameTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/lobby/AudioManager.h"
#include "game/match_ui/MatchUiTypes.h"
#include "game/match_ui/PlayingChat.h"
#include "game/match_ui/PlayingChatObj.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/match_ui/PlayingUI.h"
#include "game/match_ui/Winning.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/RoomPlayingManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/rules/PracticeGameHandler.h"
#include "game/rules/RulesTypes.h"
#include "game/rules/UserController.h"
#include "game/shot/ShotTypes.h"
#include "game/table/DressingTypes.h"
#include "game/table/TableTypes.h"

#include <string>

namespace game {

namespace {

// Managers the match scene carries whose subsystems have no registration of their own yet.
template <class T> void addIfMissing(engine::ComponentRegistry& r, const char* name) {
    // A name already in the registry keeps its entry, so a subsystem can start to register its own
    // manager and the matching call below then does nothing.
    if (!r.has(name)) r.add<T>(name);
}

// The in-match chat panel, its buttons, and what the chat button and the panel's buttons call.
void registerChatTypes(engine::ComponentRegistry& r) {
    r.add<PlayingChat>("PlayingChat");
    r.add<PlayingChatObj>("PlayingChatObj");
    // The operation receives a plain Component, so the cast picks out the chat panel; a component
    // of another type is passed over. The string argument is not used.
    r.addOperation("PlayingChat", "OnClickMsgBtn", [](engine::Component& c, const std::string&) {
        if (auto* chat = dynamic_cast<PlayingChat*>(&c)) chat->OnClickMsgBtn();
    });
    r.addOperation("PlayingChatObj", "OnClickBtn", [](engine::Component& c, const std::string&) {
        if (auto* obj = dynamic_cast<PlayingChatObj*>(&c)) obj->OnClickBtn();
    });
}

} // namespace

void registerGameTypes(engine::ComponentRegistry& r) {
    registerTableTypes(r);
    registerDressingTypes(r);
    registerShotTypes(r);
    registerRulesTypes(r);
    registerMatchUiTypes(r);
    registerChatTypes(r);
    // These calls must stay after the ones above, because has() sees just the names registered so
    // far.
    addIfMissing<UserController>(r, "UserController");
    addIfMissing<NineBallPoolGameController>(r, "NineBallPoolGameController");
    addIfMissing<PracticeGameHandler>(r, "PracticeGameHandler");
    addIfMissing<PlayingInstructionController>(r, "PlayingInstructionController");
    addIfMissing<PlayingUI>(r, "PlayingUI");
    addIfMissing<RoomPlayingManager>(r, "RoomPlayingManager");
    addIfMissing<TabrixController>(r, "TabrixController");
    addIfMissing<TabrixRoomManager>(r, "TabrixRoomManager");
    addIfMissing<AudioManager>(r, "AudioManager");
    addIfMissing<Winning>(r, "Winning");
    addIfMissing<ReConnectionHandler>(r, "ReConnectionHandler");
}

} // namespace game
