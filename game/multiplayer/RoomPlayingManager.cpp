#include "game/multiplayer/RoomPlayingManager.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"

namespace game {

namespace {

// The room manager lives for the whole run; a match screen started without it (tools, tests)
// brings one along, as the practice turns go through it.
TabrixRoomManager* roomManager() {
    if (TabrixRoomManager::Inst) return TabrixRoomManager::Inst;
    auto* app = engine::Application::currentOrNull();
    if (!app) return nullptr;
    return app->scenes()
        .persistentScene()
        .createObject("TabrixRoomManager")
        ->addComponent<TabrixRoomManager>();
}

} // namespace

void RoomPlayingManager::onEnable() {
    replies_.push_back(BackendReplies::subscribe("TURNPASS", [this](const BackendReplies::Reply& r) {
        if (TabrixController::Inst && TabrixController::Inst->IsFromRJT)
            return ReConnectionHandler::TakeTurnPassWhileRejoining(r);
        CheckAndMatchBallPositions(r.data);
        return BackendReplies::Result::handled("RoomPlayingManager.CheckAndMatchBallPositions");
    }));
}

void RoomPlayingManager::onDisable() {
    replies_.clear();
}

void RoomPlayingManager::start() {
    // Without a table controller no match was set up: a bare table takes no turns.
    if (!TabrixController::Inst || TabrixController::Inst->IsFromRJT) return;
    // Online, the room owner takes the first turn once both match screens run (room connection).
    if (TabrixController::currentMode() == GameMode::Cash) return;
    // Practice: the single player holds every turn.
    if (auto* room = roomManager())
        room->SetMyTurn(GamePlayController::Inst && GamePlayController::Inst->IsCueBallMovable);
}

void RoomPlayingManager::ResetVariables() {
    updateCount = 0;
    updatesCount = 0;
    opponentBallsStoped = false;
}

void RoomPlayingManager::CheckAndMatchBallPositions(const Json& /*data*/) {}

void RoomPlayingManager::ShotMyTurn() {
    auto* room = TabrixRoomManager::Inst;
    if (room) {
        room->TellOpponentShotTaken();
        room->dataSent = true;
    }
    opponentBallsStoped = false;
}

} // namespace game
