#include "game/multiplayer/ReConnectionHandler.h"

#include "game/account/LoadAssetBundle.h"
#include "game/account/Preloader.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"

namespace game {

void ReConnectionHandler::onEnable() {
    replies_.push_back(BackendReplies::subscribe("TURNSTART", [this](const BackendReplies::Reply& r) {
        if (!(TabrixController::Inst && TabrixController::Inst->IsFromRJT))
            return BackendReplies::Result::ignored();
        SetBallPositionOnTurnStartAndResumePlaying(r.data);
        return BackendReplies::Result::handled(
            "ReConnectionHandler.SetBallPositionOnTurnStartAndResumePlaying");
    }));
}

void ReConnectionHandler::onDisable() {
    replies_.clear();
}

BackendReplies::Result ReConnectionHandler::TakeTurnPassWhileRejoining(const BackendReplies::Reply& reply) {
    if (!Inst) return BackendReplies::Result::dropped("ReConnectionHandler");
    Inst->PassTurnSetDataOnTableAndResumePlaying(reply.data);
    return BackendReplies::Result::handled("ReConnectionHandler.PassTurnSetDataOnTableAndResumePlaying");
}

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
