#include "game/lobby/LobbyTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/lobby/GameOption.h"
#include "game/lobby/GameSelection.h"
#include "game/lobby/IMGLoader.h"
#include "game/lobby/MainDashboard.h"

#include <string>

namespace game {

void registerLobbyTypes(engine::ComponentRegistry& r) {
    r.add<AudioManager>("AudioManager");
    r.add<ErrorPopUp>("ErrorPopUp");
    r.addOperationOf<ErrorPopUp>("ErrorPopUp", "OnClickBtn",
                                 [](ErrorPopUp& e, const std::string& a) { e.OnClickBtn(a); });

    r.add<IMGLoader>("IMGLoader");
    r.add<GameOption>("GameOption");
    r.add<GameSelection>("GameSelection");
    r.addOperationOf<GameSelection>("GameSelection", "OnClickBtn",
                                    [](GameSelection& g, const std::string& a) { g.OnClickBtn(a); });
    r.addOperationOf<GameSelection>("GameSelection", "OnClickFooterBackBtn",
                                    [](GameSelection& g, const std::string&) { g.OnClickFooterBackBtn(); });
    r.add<MainDashboard>("MainDashboard");
    r.addOperationOf<MainDashboard>("MainDashboard", "OnClickButton",
                                    [](MainDashboard& d, const std::string& a) { d.OnClickButton(a); });
    r.addOperationOf<MainDashboard>(
        "MainDashboard", "OnPointerEnterOnButtton",
        [](MainDashboard& d, const std::string& a) { d.OnPointerEnterOnButtton(a); });
    r.addOperationOf<MainDashboard>(
        "MainDashboard", "OnPointerExitOnButton",
        [](MainDashboard& d, const std::string& a) { d.OnPointerExitOnButton(a); });
}

} // namespace game
