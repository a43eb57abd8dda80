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
#include "game/shot/ShotContext.h"
#include "game/shot/StickDragController.h"
#include "game/table/CueBall.h"
#include "platform/log/Log.h"

namespace game {

namespace {

constexpr float kFirstTurnNoticeDelay = 2.5f;
constexpr float kNoticeDelay = 0.2f;

Json vectorJson(engine::Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}

} // namespace

void TabrixRoomManager::awake() {
    Inst = this;
}

void TabrixRoomManager::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void TabrixRoomManager::raise(std::uint8_t code, const char* name, Json payload) {
    SentEvents.push_back({code, name, std::move(payload)});
}

const TabrixRoomManager::RoomEvent* TabrixRoomManager::lastEvent(std::uint8_t code) const {
    for (auto it = SentEvents.rbegin(); it != SentEvents.rend(); ++it)
        if (it->code == code) return &*it;
    return nullptr;
}

void TabrixRoomManager::OnOpponentBallStopedEventRecieved(const Json& /*data*/) {
    if (isServer) OnOpponentBallStoped();
}

void TabrixRoomManager::OnOpponentBallStoped() {
    if (RoomPlayingManager::Inst) RoomPlayingManager::Inst->opponentBallsStoped = true;
    if (GamePlayController::Inst)
        GamePlayController::Inst->TurnManagement("When Opponent Ball Stoped And Turn Pass");
}

void TabrixRoomManager::ConectRoomServerUsingUserData(const std::string& /*name*/) {}

void TabrixRoomManager::ClearCurrentRoomData() {
    ++ClearCurrentRoomDataCalls;
    if (!shot::isCash()) return;
    // Leaving the room ends the match state of this client.
    isServer = false;
    WhenOpponentLeft = false;
    dataSent = false;
    if (RoomPlayingManager::Inst) RoomPlayingManager::Inst->ResetVariables();
}

// --- Turn hand-over ---------------------------------------------------------------------------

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
    if (shot::isNineBall())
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
    if (!isBallMovable || !hand || !shot::isCash()) return;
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

// --- Match events -----------------------------------------------------------------------------

void TabrixRoomManager::TellOponentSetMyTurn(bool isCueBallMovable) {
    if (shot::isCash()) raise(2, "TellOponentSetMyTurn", isCueBallMovable);
}

void TabrixRoomManager::TellOponentSetYourTurn(bool isCueBallMovable) {
    if (shot::isCash()) raise(3, "TellOponentSetYourTurn", isCueBallMovable);
}

void TabrixRoomManager::TellOpponentForStickRotation(engine::Quaternion r) {
    raise(4, "TellOpponentForStickRotation", Json::array({r.x, r.y, r.z, r.w}));
}

void TabrixRoomManager::TellOpponentForBallDrag(engine::Vector3 position) {
    raise(7, "TellOpponentForBallDrag", vectorJson(position));
}

void TabrixRoomManager::TellOpponentForPullStick(engine::Vector3 stickLocalPos, float value) {
    raise(8, "TellOpponentForPullStick", Json::array({vectorJson(stickLocalPos), value}));
}

void TabrixRoomManager::TellOpponentBallStoped() {
    if (shot::isCash()) raise(10, "TellOpponentBallStoped");
}

void TabrixRoomManager::TellOpponentShotTaken() {
    if (shot::isCash()) raise(11, "ShotMyTurn");
}

void TabrixRoomManager::TellOpponentForBallDragEnd() {
    raise(12, "TellOpponentForBallDragEnd");
}
void TabrixRoomManager::TellOpponentForBallDragBegin() {
    raise(13, "TellOpponentForBallDragBegin");
}
void TabrixRoomManager::TellOpponentForMouseDownOnStick() {
    raise(14, "TellOpponentForMouseDownOnStick");
}
void TabrixRoomManager::TellOpponentForDecideBall(int ballNum) {
    raise(15, "TellOpponentForDecideBall", ballNum);
}

void TabrixRoomManager::TellOpponentForUpdatedStickPositionOnMouseUp() {
    raise(16, "TellOpponentForUpdatedStickPositionOnMouseUp");
}

void TabrixRoomManager::CheckOpponetStickPosAndUpdate() {
    raise(22, "CheckOpponetStickPosAndUpdate");
}
void TabrixRoomManager::TellOpponentToSetBallOnBase() {
    raise(23, "TellOpponentToSetBallOnBase");
}

} // namespace game
