// The match's side of what the room's turn hand-over tells it and asks of it.
#include "game/multiplayer/RoomMatch.h"

#include "game/rules/GamePlayController.h"
#include "game/rules/MatchFacts.h"
#include "game/rules/MatchNotices.h"
#include "game/rules/MatchTable.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/rules/ShotControls.h"
#include "game/rules/UserController.h"

#include <string>

namespace game::room_match {

void opponentBallsStopped() {
    // The turn is decided on this table at rest: a cue ball still on its way to the rail would go
    // into the table report (off the cloth) and its pot would end after the hand-over. The rest
    // check of the room's playing manager decides it then.
    if (auto* gpc = GamePlayController::Inst; gpc && gpc->IsTableAtRest())
        gpc->TurnManagement("When Opponent Ball Stoped And Turn Pass");
}

void beforeTurnChange() {
    auto* gpc = GamePlayController::Inst;
    auto* users = UserController::Inst;
    if (match_facts::isNineBall())
        if (auto* nine = NineBallPoolGameController::Inst) {
            nine->ResetBallHighlightOnTable();
            nine->CurrentLowestBall = nine->GetLowestBall();
            nine->HighLightCurrentLowestBall(std::to_string(nine->CurrentLowestBall));
        }
    // The shot's no-contact notice, once per turn, on both devices.
    if (gpc && !gpc->IsAnyBallNotHitedInstructionShow && match_table::cueBallOnCloth() && users &&
        users->turnCount > 1)
        gpc->ManageWrongBallInstruction();
}

void afterTurnChange(bool mine) {
    auto* gpc = GamePlayController::Inst;
    auto* users = UserController::Inst;
    match_table::clearCueContacts();
    if (gpc) {
        // The last shot's stream is over: what is still queued belongs to it.
        gpc->counterFixPositionMulti = 0;
        gpc->multiplayerDataArray.clear();
        gpc->startMovement = false;
        gpc->ResetVariables();
        gpc->IsTurnTaken = false;
    }
    if (users) users->IsHitCue = false;
    shot_controls::clearTimeOutReset();
    if (users) users->PassTurn(mine ? 0 : 1);
}

bool offerBallInHand() {
    if (!shot_controls::hasBallHand() || shot_controls::handTakesTouch()) return false;
    if (const auto cue = match_table::cueBallPosition()) shot_controls::moveHandTo(*cue);
    shot_controls::showBallInHand();
    return true;
}

bool firstTurn() {
    return match_facts::turnCount() == 1;
}

bool matchUnderWay() {
    return match_facts::turnCount() >= 1;
}

bool noContactNoticeShown() {
    return GamePlayController::Inst && GamePlayController::Inst->IsAnyBallNotHitedInstructionShow;
}

void breakingNotice() {
    match_notices::breaking();
}

void ballInHandNotice() {
    match_notices::ballInHand();
}

bool shotTaken() {
    return UserController::Inst && UserController::Inst->IsHitCue;
}

void handFollowsCueBall() {
    if (const auto cue = match_table::cueBallPosition()) shot_controls::handFollows(*cue);
}

void updateAvailableBalls(const platform::Json& list) {
    if (auto* nine = NineBallPoolGameController::Inst) nine->UpdateAvailableBallList(list);
}

bool matchLoaded() {
    return GamePlayController::Inst && UserController::Inst;
}

int turnCount() {
    return match_facts::turnCount();
}

bool cueHit() {
    return UserController::Inst && UserController::Inst->IsHitCue;
}

bool tableAtRest() {
    return GamePlayController::Inst && GamePlayController::Inst->IsTableAtRest();
}

bool replayingOpponentShot() {
    return GamePlayController::Inst && GamePlayController::Inst->opponentShotStart;
}

bool cueBallInHand() {
    return GamePlayController::Inst && GamePlayController::Inst->IsCueBallMovable;
}

void shareTable(const std::string& turnId, const std::string& fromWhere) {
    if (auto* gpc = GamePlayController::Inst) gpc->ShareTableDataToOurServer(turnId, fromWhere);
}

void resetMatch() {
    if (auto* gpc = GamePlayController::Inst) gpc->ResetAllPlayingData();
}

bool resultPending() {
    return GamePlayController::Inst && !GamePlayController::Inst->IsWinnerDecided;
}

void opponentDropped(bool watching) {
    match_notices::disconnection("Opponent is Reconnecting..");
    const auto* gpc = GamePlayController::Inst;
    if (watching && (!gpc || gpc->IsAllBallStable())) shot_controls::resetStick();
}

} // namespace game::room_match
