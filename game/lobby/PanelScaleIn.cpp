/*
 * Flattens a panel, then hands it to the pop-up opening.
 */
#include "game/lobby/PanelScaleIn.h"

#include "engine/scene/GameObject.h"
#include "game/lobby/LobbyAccount.h"

namespace game {

void PanelScaleIn::open(engine::GameObject* panel) {
    if (!panel) return;
    panel->transform().setLocalScale({1, 0, 0});
    // Without this fallback the panel would stay at zero height.
    if (!lobby_account::openPopup(panel)) panel->transform().setLocalScale(engine::Vector3::one());
}

} // namespace game
