// The turn hand-over between the two clients and the cue ball in hand that comes with it.
#include "game/multiplayer/TabrixRoomManager.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/multiplayer/RoomPlayingManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/rules/UserController.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/shot/StickDragController.h"
#include "game/table/CueBall.h"

#include <string>

using platform::Json;

namespace game {

namespace {

constexpr float kFirstTurnNoticeDelay = 2.5f;
constexpr float kNoticeDelay = 0.2f;

} // namespace

void TabrixRoomManager::OnOpponentBallStopedEventRecieved(const Json& /*data*/) {
    if (isServer) OnOpponentBallStoped();
}

void TabrixRoomManager::OnOpponentBallStoped() {
    if (RoomPlayingManager::Inst) RoomPlayingManager::Inst->opponentBallsStoped = true;
    // The turn is decided on this table at rest: a cue ball still on its way to the rail would go
    // into the table report (off the cloth) and its pot would end after the hand-over. The rest
    // check of the room's playing manager decides it then.
    if (auto* gpc = GamePlayController::Inst; gpc && gpc->IsTableAtRest())
        gpc->TurnManagement("When Opponent Ball Stoped And Turn Pass");
}

void TabrixRoomManager::SetMyTurn(bool isCueBallMovable) {
    grantTurn(true, isCueBallMovable);
}

void TabrixRoomManager::SetOpponentTurn(bool isCueBallMovable) {
    grantTurn(false, isCueBallMovable);
}

void TabrixRoomManager::grantTurn(bool mine, bool isCueBallMovable) {
    auto* gpc = GamePlayController::Inst;
    auto* users = UserController::Inst;
    CueBall* cue = CueBall::Inst;
    if (TabrixController::playsNineBall())
        if (auto* nine = NineBallPoolGameController::Inst) {
            nine->ResetBallHighlightOnTable();
            nine->CurrentLowestBall = nine->GetLowestBall();
            nine->HighLightCurrentLowestBall(std::to_string(nine->CurrentLowestBall));
        }
    // The shot's no-contact notice, once per turn, on both devices.
    if (gpc && !gpc->IsAnyBallNotHitedInstructionShow && cue && !cue->IsCueBallPoted &&
        !cue->IsCueBallTriggerGoal && users && users->turnCount > 1)
        gpc->ManageWrongBallInstruction();

    isServer = mine;
    if (mine && TabrixController::Inst) TabrixController::Inst->IsMyTurnSet = true;

    if (cue) cue->ClearColliderListOfCue();
    if (gpc) {
        // The last shot's stream is over: what is still queued belongs to it.
        gpc->counterFixPositionMulti = 0;
        gpc->multiplayerDataArray.clear();
        gpc->startMovement = false;
        gpc->ResetVariables();
        gpc->IsTurnTaken = false;
    }
    if (users) users->IsHitCue = false;
    if (StickDragController::Inst) StickDragController::Inst->IsTimeOutReceiveAndResetStick = false;
    if (users) users->PassTurn(mine ? 0 : 1);
    SetBallMovable(isCueBallMovable);
}

void TabrixRoomManager::SetBallMovable(bool isBallMovable) {
    auto* hand = CueBallMoveHandler::Inst;
    if (!isBallMovable || !hand || TabrixController::currentMode() != GameMode::Cash) return;
    auto* touch = hand->gameObject().getComponent<engine::Collider>();
    if (touch && touch->enabled()) return;
    if (CueBall::Inst) hand->transform().setPosition(CueBall::Inst->transform().position());
    hand->EnableObjectForTouch(true);
    hand->ShowHandOnCueBall(true);
    const bool firstTurn = UserController::Inst && UserController::Inst->turnCount == 1;
    const bool noticeShown =
        GamePlayController::Inst && GamePlayController::Inst->IsAnyBallNotHitedInstructionShow;
    if (firstTurn && PlayingInstructionController::Inst)
        PlayingInstructionController::Inst->ShowUserBreakingInstruction();
    startSequence(
        ManageBallInHandInstruction(firstTurn || noticeShown ? kFirstTurnNoticeDelay : kNoticeDelay),
        "ManageBallInHandInstruction");
}

engine::Sequence TabrixRoomManager::ManageBallInHandInstruction(float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    if (PlayingInstructionController::Inst) PlayingInstructionController::Inst->ShowBallInHandInstruction();
}

} // namespace game
