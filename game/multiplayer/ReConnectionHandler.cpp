#include "game/multiplayer/ReConnectionHandler.h"

#include "game/account/LoadAssetBundle.h"
#include "game/account/Preloader.h"
#include "game/multiplayer/TabrixRoomManager.h"

namespace game {

void ReConnectionHandler::ManageReconnection() {
    if (auto* p = Preloader::Inst) {
        p->StartPreLoader();
        p->SetPreLoaderText("Reconnecting...");
    }
    if (TabrixRoomManager::Inst) TabrixRoomManager::Inst->inMaster = true;
    if (LoadAssetBundle::Inst) LoadAssetBundle::Inst->assetsLoadAfterBundle("pool", "Pool");
}

void ReConnectionHandler::PassTurnSetDataOnTableAndResumePlaying(const Json& /*data*/) {}
void ReConnectionHandler::SetBallPositionOnTurnStartAndResumePlaying(const Json& /*data*/) {}

} // namespace game
