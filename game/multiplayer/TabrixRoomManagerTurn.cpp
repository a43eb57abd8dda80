// The turn hand-over between the two clients and the cue ball in hand that comes with it.
#include "game/multiplayer/TabrixRoomManager.h"

#include "game/multiplayer/RoomMatch.h"
#include "game/multiplayer/RoomPlayingManager.h"
#include "game/multiplayer/TabrixController.h"

using platform::Json;

namespace game {

namespace {

constexpr float kFirstTurnNoticeDelay = 2.5f;
constexpr float kNoticeDelay = 0.2f;

} // namespace

void TabrixRoomManager::OnOpponentBallStopedEventRecieved(const Json& /*data*/) {
    // The peer's report counts only on the device whose isServer is set, and grantTurn sets it to
    // whether the local player holds the turn, so the watching side drops the event.
    if (isServer) OnOpponentBallStoped();
}

void TabrixRoomManager::OnOpponentBallStoped() {
    if (RoomPlayingManager::Inst) RoomPlayingManager::Inst->opponentBallsStoped = true;
    room_match::opponentBallsStopped();
}

void TabrixRoomManager::SetMyTurn(bool isCueBallMovable) {
    grantTurn(true, isCueBallMovable);
}

void TabrixRoomManager::SetOpponentTurn(bool isCueBallMovable) {
    grantTurn(false, isCueBallMovable);
}

void TabrixRoomManager::grantTurn(bool mine, bool isCueBallMovable) {
    // The two hooks bracket the write: beforeTurnChange still sees the old isServer,
    // afterTurnChange the new one. Ball in hand comes last, so its offer and notices belong to the
    // turn just granted.
    room_match::beforeTurnChange();
    isServer = mine;
    if (mine && TabrixController::Inst) TabrixController::Inst->IsMyTurnSet = true;
    room_match::afterTurnChange(mine);
    SetBallMovable(isCueBallMovable);
}

void TabrixRoomManager::SetBallMovable(bool isBallMovable) {
    if (!isBallMovable || TabrixController::currentMode() != GameMode::Cash) return;
    if (!room_match::offerBallInHand()) return;
    const bool firstTurn = room_match::firstTurn();
    // Both flags are read before breakingNotice runs, so that call cannot alter the delay: 2.5
    // seconds on a first turn or when the no-contact notice was shown, otherwise 0.2.
    const bool noticeShown = room_match::noContactNoticeShown();
    if (firstTurn) room_match::breakingNotice();
    startSequence(
        ManageBallInHandInstruction(firstTurn || noticeShown ? kFirstTurnNoticeDelay : kNoticeDelay),
        "ManageBallInHandInstruction");
}

engine::Sequence TabrixRoomManager::ManageBallInHandInstruction(float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    room_match::ballInHandNotice();
}

} // namespace game
