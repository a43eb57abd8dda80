#include "game/lobby/LobbyTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/ErrorPopUp.h"

#include <string>

namespace game {

void registerLobbyTypes(engine::ComponentRegistry& r) {
    r.add<AudioManager>("AudioManager");
    r.add<ErrorPopUp>("ErrorPopUp");
    r.addOperationOf<ErrorPopUp>("ErrorPopUp", "OnClickBtn",
                                 [](ErrorPopUp& e, const std::string& a) { e.OnClickBtn(a); });
}

} // namespace game
