// The room's side of what the match rules tell it and ask of it.
#include "game/rules/MatchRoom.h"

#include "game/multiplayer/ReConnectionHandler.h"
#include "game/multiplayer/RoomPlayingManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"

namespace game::match_room {

// Having a room manager is the whole test; whether the connection is up is not looked at.
bool inRoom() {
    return TabrixRoomManager::Inst != nullptr;
}
bool dataSent() {
    return TabrixRoomManager::Inst && TabrixRoomManager::Inst->dataSent;
}
bool opponentAway() {
    return TabrixRoomManager::Inst && TabrixRoomManager::Inst->WhenOpponentLeft;
}
// Also false without a playing manager, so false does not by itself mean that the opponent's balls
// are moving.
bool opponentBallsStopped() {
    return RoomPlayingManager::Inst && RoomPlayingManager::Inst->opponentBallsStoped;
}

void sendBallValues(const std::vector<engine::Vector3>& snapshot) {
    if (auto* room = TabrixRoomManager::Inst) room->TellOpponentUpdatedBallValues(snapshot);
}
void tellDecideBall(int ballNum) {
    if (auto* room = TabrixRoomManager::Inst) room->TellOpponentForDecideBall(ballNum);
}
// The same flag goes to the opponent and to the local room, so both sides agree on whether the cue
// ball may be moved. keepTurn mirrors this with the two roles swapped.
void passTurn(bool cueBallMovable) {
    if (auto* room = TabrixRoomManager::Inst) {
        room->TellOponentSetYourTurn(cueBallMovable);
        room->SetOpponentTurn(cueBallMovable);
    }
}
void keepTurn(bool cueBallMovable) {
    if (auto* room = TabrixRoomManager::Inst) {
        room->TellOponentSetMyTurn(cueBallMovable);
        room->SetMyTurn(cueBallMovable);
    }
}
void clearRoomData() {
    if (auto* room = TabrixRoomManager::Inst) room->ClearCurrentRoomData();
}
void startBallInHandNotice(float wait) {
    if (auto* room = TabrixRoomManager::Inst)
        room->startSequence(room->ManageBallInHandInstruction(wait), "ManageBallInHandInstruction");
}
void shotMyTurn() {
    if (auto* rpm = RoomPlayingManager::Inst) rpm->ShotMyTurn();
}
void turnTaken() {
    if (auto* tc = TabrixController::Inst) tc->IsMyTurnSet = false;
}

void setRejoinedTable() {
    if (auto* rc = ReConnectionHandler::Inst) rc->SetReconectionDataOnTable();
}
// True when play resumed on the rejoin reply; without a handler there is nothing to resume, so the
// answer is false.
bool resumeOnRejoinReply() {
    return ReConnectionHandler::Inst && ReConnectionHandler::Inst->ResumeOnRejoinReply();
}
// Writes just the two ids. The handler's setGroups looks at them once its IsBallDecidedFlag is
// set, and that flag is not touched here.
void setGroupOwners(const std::string& solidUserId, const std::string& stripesUserId) {
    if (auto* rc = ReConnectionHandler::Inst) {
        rc->SolidUserId = solidUserId;
        rc->StripesUserId = stripesUserId;
    }
}

} // namespace game::match_room
