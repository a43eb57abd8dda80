// The match controller's lifecycle: match start, the per-frame shot cycle, the new cue ball after
// a pot, the re-spot of the 8 and the 9, and the resets.
#include "game/rules/GamePlayController.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/account/GS.h"
#include "game/rules/MatchFacts.h"
#include "game/rules/MatchNotices.h"
#include "game/rules/MatchRoom.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/rules/PracticeGameHandler.h"
#include "game/rules/ShotControls.h"
#include "game/rules/SoundSetting.h"
#include "game/rules/UserController.h"
#include "game/table/Ball.h"
#include "game/table/BallMotion.h"
#include "game/table/CueBall.h"
#include "game/table/PotedBall.h"
#include "platform/log/Log.h"

#include <cmath>

namespace game {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kAimLineY = 6.08f;
constexpr float kLiftHeight = 15.0f;
constexpr float kNewBallSweep = 100.0f;
constexpr float kRespotSweep = 15.0f;
constexpr float kRespotStep = 0.61f;
constexpr float kRetryWait = 0.1f;
constexpr float kCueBallPotCheckDelay = 1.0f;
constexpr float kBreakNoticeWait = 2.5f;
constexpr float kBallInHandNoticeWait = 0.2f;
constexpr const char* kCheckCueBallPoted = "CheckCueBallPoted";

using sound_setting::soundOn;

// A table without a match set up (table tools, tests of the table itself) moves its balls and
// shows its aim, but nobody takes turns on it and the rules leave its pots alone.
using match_facts::matchSetUp;

// The re-spot marker's tries: from its spot towards the far cushion in steps of 0.61, then round
// from the near cushion back to the spot, then the same on lines beside the spot, nearest first.
// A spot blocked all along the table therefore still finds a free place, in a bounded number of
// tries.
std::vector<Vector3> respotTries(Vector3 marker) {
    constexpr float kMinZ = -5.3f, kMaxZ = 3.3f, kMinX = -8.43f, kMaxX = 9.1f;
    std::vector<Vector3> out;
    const float xOffsets[] = {0.0f,
                              -kRespotStep,
                              kRespotStep,
                              -2 * kRespotStep,
                              2 * kRespotStep,
                              -3 * kRespotStep,
                              3 * kRespotStep,
                              -4 * kRespotStep,
                              -5 * kRespotStep};
    for (float dx : xOffsets) {
        const float x = marker.x + dx;
        if (x < kMinX || x > kMaxX) continue;
        for (float z = marker.z; z <= kMaxZ + 1e-4f; z += kRespotStep)
            out.push_back({x, marker.y, z});
        for (float z = kMinZ; z < marker.z - 1e-4f; z += kRespotStep)
            out.push_back({x, marker.y, z});
    }
    return out;
}

} // namespace

// --- Match start ------------------------------------------------------------------------------

void GamePlayController::start() {
    const bool nine = match_facts::isNineBall();
    constantY = kAimLineY;
    DummyCueBall = engine::GameObject::find("DummyCueBall");
    cueBallTargetObj1 = engine::GameObject::find("CueBallTargetObj1");
    CueBallTargetObj2 = engine::GameObject::find("CueBallTargetObj2");
    AfterCueBallHitTarget1DirObj = engine::GameObject::find("AfterCueBallHitTarget1DirObj");
    userBallToShow = engine::GameObject::find("UserPotedBalls_Bg");
    opponentBallToShow = engine::GameObject::find("OponentPotedBalls_Bg");
    buildBallLists();
    if (nine)
        if (auto* n = NineBallPoolGameController::Inst) {
            n->AvailableBalls = BallList;
            n->CurrentLowestBall = n->GetLowestBall();
            n->HighLightCurrentLowestBall(std::to_string(n->CurrentLowestBall));
        }
    IsCueBallMovable = true;
    if (soundOn() && audioSources.size() > 1 && audioSources[1]) audioSources[1]->play();

    // A rejoined match starts from the table its rejoin reply describes.
    if (match_facts::rejoining()) match_room::setRejoinedTable();

    // Notices that came in while the screen loaded are handled now, in order.
    if (GS::Inst) GS::Inst->ReplayRemainingEvents();
}

// --- Per frame --------------------------------------------------------------------------------

void GamePlayController::update() {
    auto* users = UserController::Inst;
    const bool moving = !IsAllBallStable() || IsCueBallOnGrill || IsAnyBallOnPotAnimation();
    if (moving) {
        EnableObjects(false);
        // Online a shot is a strike here or the replay of the other device's: balls nudged by an
        // adopted table report (it may come after the hand-over) take no turn.
        const bool aShot =
            !match_facts::isCash() || match_room::dataSent() || opponentShotStart || startMovement;
        if (users && !users->IsHitCue && aShot) onFirstMovingFrame();
        if (!match_facts::isNineBall()) CheckIfUserOn8ball();
    } else {
        atRest();
    }
    if (!shot_controls::stickPulling()) UpdateStickPos();
}

void GamePlayController::onFirstMovingFrame() {
    if (!match_facts::isNineBall()) {
        // The break never decides the groups: the rack is still whole when the cue ball starts.
        CanDecideBall = IsBallBreaked();
    } else if (auto* n = NineBallPoolGameController::Inst) {
        n->ResetBallHighlightOnTable();
        n->ResetIndicatorAnimation();
    }
    if (UserController::Inst) UserController::Inst->OnUserTurnTaken();
    IsBallPotedCheck = false;
    IsCueBallMovable = false;
    PlayingResume = false;
    IsStickPosUpdated = false;
    isAnyBallHitBorder = false;
    IsAfterNewBall = false;
    shot_controls::resetBallMovement();
}

void GamePlayController::atRest() {
    CueBall* cue = CueBall::Inst;
    auto* users = UserController::Inst;
    const bool nine = match_facts::isNineBall();
    writeBallToBallForceFactor();
    if (!cue) return;
    if (!matchSetUp()) {
        showControlsAtRest(false);
        return;
    }

    // 1. The game-deciding ball, once the cue ball is out of every pocket mouth.
    if (IsFinalBallPoted && !cue->IsCueBallTriggerGoal) {
        IsFinalBallPoted = false;
        if (cue->canCreateNewBall) {
            cue->canCreateNewBall = false;
            startSequence(NewBall(), "NewBall");
        }
        if (SetFinalBallOnTable) {
            SetFinalBallOnTable = false;
            if (!nine) {
                CanRePos8BallOnTable = false;
                DecideWinnerToOpenent();
            } else {
                CanRePos9BallOnTable = false;
                if (auto* n = NineBallPoolGameController::Inst)
                    n->startSequence(n->RePose9BallOnTable(), "RePose9BallOnTable");
            }
        } else if (!nine) {
            DecideWinner();
        } else if (auto* n = NineBallPoolGameController::Inst) {
            n->CheckUserWinning();
        }
    }
    // 2. Groups.
    if (!nine && CanDecideBall && !IsBallDecided) DecideBall();
    // 3. A new cue ball after a pot.
    if (cue->canCreateNewBall) {
        if (IsFinalBallPoted) SetFinalBallOnTable = true;
        cue->canCreateNewBall = false;
        startSequence(NewBall(), "NewBall");
    }
    // 4. Re-spots.
    if (!nine && CanRePos8BallOnTable) {
        CanRePos8BallOnTable = false;
        startSequence(RePose8BallOnTable(), "RePose8BallOnTable");
    }
    if (nine && CanRePos9BallOnTable) {
        CanRePos9BallOnTable = false;
        if (auto* n = NineBallPoolGameController::Inst)
            n->startSequence(n->RePose9BallOnTable(), "RePose9BallOnTable");
    }
    // 5. The stick once per rest period, then the controls.
    showControlsAtRest(true);
    // 6. Without an opponent the rules hand the turn back to the player here; online the room
    // manager asks for the decision once the other device's replay rests too.
    if (!cue->IsCueBallTriggerGoal && users && (users->IsHitCue || users->IsTimeOut) &&
        !match_facts::isCash()) {
        practiceTurn();
        if (nine && NineBallPoolGameController::Inst)
            NineBallPoolGameController::Inst->ResetBallHighlightOnTable();
    }
    // 7. Ball in hand without an opponent.
    if (!match_facts::isCash() && IsCueBallMovable) giveBallInHandInPractice();
}

void GamePlayController::showControlsAtRest(bool watchPocketMouth) {
    CueBall* cue = CueBall::Inst;
    if (!IsStickPosUpdated) {
        IsStickPosUpdated = true;
        UpdateStickPos();
    }
    const bool inHand = shot_controls::placingBall();
    if (!inHand && !cue->IsCueBallPoted) {
        if (!cue->IsCueBallTriggerGoal) {
            EnableObjects(true);
            shot_controls::drawAimLine();
        } else if (watchPocketMouth && !IsBallPotedCheck) {
            IsBallPotedCheck = true;
            cancelInvoke(kCheckCueBallPoted);
            invoke(kCheckCueBallPoted, kCueBallPotCheckDelay, [this] { CheckCueBallPoted(); });
        }
    }
}

void GamePlayController::practiceTurn() {
    auto* users = UserController::Inst;
    auto* practice = PracticeGameHandler::Inst;
    const bool nine = match_facts::isNineBall();
    if (match_facts::isPractice() && !users->IsTimeOut && practice &&
        !practice->IsCueAdjusterTapIndicationDone) {
        practice->IsCueAdjusterTapIndicationDone = true;
        practice->ShowTapIndicator();
        SetBallsToIsTrigger(false);
    }
    if (users->IsTimeOut) {
        IsCueBallMovable = true;
        users->IsTimeOut = false;
        match_notices::timeUp();
    }
    auto* n = nine ? NineBallPoolGameController::Inst : nullptr;
    if (n) n->ResetBallHighlightOnTable();
    users->PassTurn(0);
    users->IsHitCue = false;
    if (n) {
        n->CurrentLowestBall = n->GetLowestBall();
        n->HighLightCurrentLowestBall(std::to_string(n->CurrentLowestBall));
    }
    judge(false);
    ResetVariables();
}

void GamePlayController::giveBallInHandInPractice() {
    CueBall* cue = CueBall::Inst;
    if (!shot_controls::hasBallHand() || !cue) return;
    if (shot_controls::handTakesTouch()) return;
    const int turns = match_facts::turnCount();
    auto* practice = PracticeGameHandler::Inst;
    if (match_facts::isPractice() && practice && turns != 1 && !practice->IsCueBallMoveAnimationStart &&
        !practice->IsTapIndicatorRunning) {
        practice->IsCueBallMoveAnimationStart = true;
        practice->StartCueBallMoveAnimation();
    }
    shot_controls::offerBallInHand(cue->transform().position());
    float wait = IsAnyBallNotHitedInstructionShow ? kBreakNoticeWait : kBallInHandNoticeWait;
    if (turns == 1) {
        match_notices::breaking();
        wait = kBreakNoticeWait;
    }
    match_room::startBallInHandNotice(wait);
}

void GamePlayController::CheckCueBallPoted() {
    CueBall* cue = CueBall::Inst;
    if (cue && cue->IsCueBallTriggerGoal && !cue->IsCueBallPoted) cue->IsCueBallTriggerGoal = false;
}

// --- New cue ball -----------------------------------------------------------------------------

engine::Sequence GamePlayController::NewBall() {
    CueBall* cue = CueBall::Inst;
    GameObject* probe = engine::GameObject::find("NewCueBall");
    if (!cue) co_return;
    auto* probeCollider = probe ? probe->getComponent<engine::Collider>() : nullptr;
    if (probeCollider) probeCollider->setEnabled(true);

    GameObject& g = cue->gameObject();
    const GameObject* parent = g.parent();
    const Vector3 lifted =
        parent ? parent->transform().transformPoint({0, kLiftHeight, 0}) : Vector3{0, kLiftHeight, 0};
    putBallAtRest(g, lifted);
    IsAfterNewBall = true;
    cue->ClearPotState();
    IsNewBallCreated = true;
    if (PotedBall::Inst) PotedBall::Inst->StopCueBallOnGrill();

    const auto* probeBody = probe ? probe->getComponent<engine::Rigidbody>() : nullptr;
    const auto hit = probeBody ? probeBody->sweepTest(Vector3::down(), kNewBallSweep) : std::nullopt;
    if (hit && hit->gameObject) {
        if (hit->gameObject->tagContains("ball")) {
            // The spot is taken: the player puts the cue ball down by hand.
            shot_controls::setBallForMovement();
        } else {
            cue->SetCueBallOnTableAfterPoted();
            UpdateStickPos();
        }
    }
    shot_controls::moveHandTo(cue->transform().position());
    co_await engine::WaitSeconds{kRetryWait};
    if (probeCollider) probeCollider->setEnabled(false);
}

// --- Re-spots ---------------------------------------------------------------------------------

engine::Sequence GamePlayController::RePose8BallOnTable() {
    GameObject* g = engine::GameObject::find("8");
    Ball* eight = g ? g->getComponent<Ball>() : nullptr;
    if (!eight) co_return;
    const Vector3 spot = eight->EightballInitialPos;
    putBallAtRest(*g, {spot.x, kLiftHeight, spot.z});
    eight->IsBallPoted = false;
    eight->IsBallOnGrill = false;
    eight->IsBallTouch_Turn = false;
    eight->IsBallTouch_End = false;
    eight->IsBallTouch_Bottom = false;
    eight->IsPotAnimationRunning = false;
    if (eight->body) {
        eight->body->setIsKinematic(false);
        eight->body->setUseGravity(false);
    }
    eight->ResetPotedAnimationVariables();
    ClearBallFromAllPotedBallList();
    if (eight->body) eight->body->setConstraints(engine::kFreezePositionY);
    engine::Sequence search = SearchRespot(false);
    co_await search;
}

void GamePlayController::SetEightOnTableAfterPotedOnFirstTurn() {
    GameObject* g = engine::GameObject::find("8");
    GameObject* marker = engine::GameObject::find("NewEightBall");
    Ball* eight = g ? g->getComponent<Ball>() : nullptr;
    if (!eight || !marker) return;
    const Vector3 m = marker->transform().position();
    putBallAtRest(*g, {m.x, eight->EightballInitialPos.y, m.z});
    if (eight->body) eight->body->setRotation(engine::Quaternion::euler(0, -180, 0));
    eight->setVisible(true);
    eight->setTrigger(false);
}

engine::Sequence GamePlayController::SearchRespot(bool nine) {
    GameObject* marker = engine::GameObject::find("NewEightBall");
    const auto* probe = marker ? marker->getComponent<engine::Rigidbody>() : nullptr;
    auto place = [this, nine] {
        if (!nine)
            SetEightOnTableAfterPotedOnFirstTurn();
        else if (auto* n = NineBallPoolGameController::Inst)
            n->SetNineOnTable();
    };
    if (!marker || !probe) {
        platform::Log::error("GamePlayController: the table has no re-spot marker \"NewEightBall\"");
        co_return;
    }
    // Balls left as triggers by the strike would not block the sweep.
    SetBallsToIsTrigger(false);
    const Vector3 home = marker->transform().position();
    bool placed = false;
    for (const Vector3& at : respotTries(home)) {
        marker->transform().setPosition(at);
        const auto hit = probe->sweepTest(Vector3::down(), kRespotSweep);
        if (hit && hit->gameObject && !hit->gameObject->tagContains("ball")) {
            place();
            placed = true;
            break;
        }
        co_await engine::WaitSeconds{kRetryWait};
    }
    if (!placed) {
        // Nowhere free on every line tried: the ball goes back on its spot rather than staying
        // lifted out of the game.
        marker->transform().setPosition(home);
        platform::Log::error("GamePlayController: no free spot to re-spot a ball; put back on its own spot");
        place();
    }
    marker->transform().setPosition(home);
}

// --- Resets -----------------------------------------------------------------------------------

void GamePlayController::ResetVariables() {
    LastCollectedBall_List.clear();
    BallDecideList.clear();
    CueBall_List.clear();
    if (CueBall* cue = CueBall::Inst) {
        cue->ClearColliderListOfCue();
        cue->IsFirstTargetHited = false;
        cue->IsBallCollisionChecked = false;
    }
    isAnyBallHitBorder = false;
    if (PotedBall::Inst) PotedBall::Inst->PotedBallCounter = 0;
    IsHitedWrongBall = false;
}

void GamePlayController::ResetAllPlayingData() {
    LastCollectedBall_List.clear();
    BallDecideList.clear();
    AllPotedBall_List.clear();
    SolidBall_List.clear();
    StripesBall_List.clear();
    CueBall_List.clear();
    IsAnyBallNotHitedInstructionShow = false;
    IsBallDecided = false;
    IsHitedWrongBall = false;
    IsCueBallOnGrill = false;
    IsCueBallMovable = false;
    CanRePos8BallOnTable = false;
    CanRePos9BallOnTable = false;
    IsSolidUserInstructed = false;
    IsStripesUserInstructed = false;
    IsWinnerDecided = false;
    stripes = 2;
    solid = 3;
    if (UserController::Inst) UserController::Inst->ResetTimer();
}

void GamePlayController::OnUserTimerAnimationDone() {
    shot_controls::resetStick();
}

} // namespace game
