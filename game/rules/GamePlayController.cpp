/*
 * Builds the ball lists, answers whether the table is at rest, and carries out the strike with the
 * checks around it. A released stick enters at OnStickSliderUp, which sweeps the aiming body for
 * the first object in its way, turns the other balls into triggers and hands the force to
 * HitCueBallInDirection; that adds the velocity and, for the turn holder in a cash match, reports
 * the shot. The rest and break tests walk BallList, so buildBallLists must have run before their
 * answers mean anything. While the controller is enabled, room events from the peer drive the same
 * flags and aim objects.
 */
#include "game/rules/GamePlayController.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/backend/SendRequest.h"
#include "game/core/BallInfo.h"
#include "game/core/Constant.h"
#include "game/rules/MatchFacts.h"
#include "game/rules/MatchNotices.h"
#include "game/rules/MatchRoom.h"
#include "game/rules/ShotControls.h"
#include "game/rules/SoundSetting.h"
#include "game/rules/UserController.h"
#include "game/table/Ball.h"
#include "game/table/BallMotion.h"
#include "game/table/CueBall.h"
#include "game/table/TableRandom.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr std::size_t kEightBallCount = 15;
constexpr std::size_t kNineBallCount = 9;
constexpr float kBrokenRackFactor = 0.55f;
constexpr float kBreakFactorMin = 0.55f;
constexpr float kBreakFactorMax = 0.65f;
constexpr float kStrikeSweep = 100.0f;

// A ball without a body counts as resting, so it can never hold up the rest test.
bool speedAtRest(const engine::Rigidbody* body) {
    return !body || body->speed() <= kRestSpeed;
}

void setActive(GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->setActive(on);
}

} // namespace

void GamePlayController::onAwake() {
    if (GameObject* holder = engine::GameObject::find("AudioController"))
        audioSources = holder->getComponents<engine::AudioSource>();
}

// The subscriptions are kept in roomEvents_ and replies_, which onDisable empties; the callbacks
// capture this, so they must not outlast the controller.
void GamePlayController::onEnable() {
    using E = RoomEvents;
    roomEvents_.push_back(
        E::subscribe<RoomCode::BallSnapshot, &GamePlayController::BallSyncronizationForOpponent>(this));
    roomEvents_.push_back(
        E::subscribe<RoomCode::DecideBall, &GamePlayController::DecideBallForOpponent>(this));
    roomEvents_.push_back(
        E::subscribe<RoomCode::SetBallOnHand, &GamePlayController::SetBallOnHandForOpponent>(this));
    roomEvents_.push_back(
        E::subscribe<RoomCode::CueBallMovable, &GamePlayController::SetCueBallMovableForOpponent>(this));
    roomEvents_.push_back(
        E::subscribe<RoomCode::CheckStickPos, &GamePlayController::CheckAndUpdateStickPosOnDragStart>(this));

    using Reply = BackendReplies::Reply;
    replies_.push_back(
        BackendReplies::subscribe("TIMEOUT", [this](const Reply& r) { return takeTimeOut(r.data); }));
    for (const char* code : {"BL", "POOLL"})
        replies_.push_back(BackendReplies::subscribe(code, "GamePlayController.OnUserExitGame",
                                                     [this](const Reply& r) { OnUserExitGame(r.data); }));
}

void GamePlayController::onDisable() {
    roomEvents_.clear();
    replies_.clear();
}

void GamePlayController::buildBallLists() {
    BallList.clear();
    AllBallList.clear();
    SolidBall_List.clear();
    StripesBall_List.clear();
    IntialPosBalls.clear();

    // The cue ball goes in first, so with a cue ball present the object ball at BallList[i] sits
    // at AllBallList[i + 1]. Snapshots are laid out in this order and both devices must agree on
    // it.
    if (CueBall::Inst)
        AllBallList.push_back(&CueBall::Inst->gameObject());
    else
        platform::Log::error("GamePlayController: the table has no cue ball");

    GameObject* balls = engine::GameObject::find("Balls");
    if (!balls) {
        platform::Log::error("GamePlayController: the table has no \"Balls\"");
        return;
    }
    const bool nine = match_facts::isNineBall();
    const std::size_t inPlay = nine ? kNineBallCount : kEightBallCount;
    // Only the first fifteen children are balls (their shadows follow them under "Balls").
    for (std::size_t i = 0; i < std::min(kEightBallCount, balls->childCount()); ++i) {
        GameObject* child = balls->child(i);
        if (!child) continue;
        // In nine-ball the children at index 9 to 14 are hidden and join no list, so the rest,
        // break and trigger code never sees them.
        if (i >= inPlay) {
            child->setActive(false);
            continue;
        }
        if (!child->activeSelf()) child->setActive(true);
        Ball* ball = child->getComponent<Ball>();
        if (!ball) continue;
        if (nine)
            if (auto spot = nineBallRackPosition(ball->number())) {
                if (ball->body)
                    ball->body->setPosition(*spot);
                else
                    child->transform().setPosition(*spot);
            }
        BallList.push_back(ball);
        AllBallList.push_back(child);
    }
    // A second pass over the finished list keeps IntialPosBalls index for index with BallList,
    // which IsBallBreaked relies on.
    for (Ball* b : BallList) {
        IntialPosBalls.push_back(b->transform().position());
        // Nine-ball has no groups, so both group lists stay empty and IsAllSolidBallPoted and
        // IsAllStripesBallPoted answer true there; callers must check the game type first.
        if (nine) continue;
        const int n = b->number();
        if (isSolid(n)) SolidBall_List.push_back(b);
        if (isStripe(n)) StripesBall_List.push_back(b);
    }
}

void GamePlayController::writeBallToBallForceFactor() {
    if (!Constant::Inst) return; // a controller without a table (backend tests) rests too
    // Once a ball has left its start the factor is 0.55. Before that, one value from 0.55 to 0.65
    // is drawn, and ballToBallValueDefined keeps later calls from drawing again.
    if (IsBallBreaked()) {
        Constant::Inst->ballToBallForceFactor = kBrokenRackFactor;
    } else if (!ballToBallValueDefined) {
        // The break alone plays with a slightly varying transfer, drawn once per match.
        ballToBallValueDefined = true;
        Constant::Inst->ballToBallForceFactor = TableRandom::range(kBreakFactorMin, kBreakFactorMax);
    }
}

bool GamePlayController::IsAllBallStable() const {
    for (const Ball* b : BallList)
        if (b && !speedAtRest(b->body)) return false;
    return !CueBall::Inst || speedAtRest(CueBall::Inst->body);
}

bool GamePlayController::IsAnyBallOnPotAnimation() const {
    for (const Ball* b : BallList)
        if (b && b->IsPotAnimationRunning) return true;
    return CueBall::Inst && CueBall::Inst->IsCueBallPotAnimationRunning;
}

bool GamePlayController::IsBallBreaked() const {
    // Taking the shorter length keeps the index valid in both lists. With either list empty the
    // rack counts as unbroken.
    const std::size_t n = std::min(BallList.size(), IntialPosBalls.size());
    for (std::size_t i = 0; i < n; ++i)
        if (BallList[i] && !(BallList[i]->transform().position() == IntialPosBalls[i])) return true;
    return false;
}

// --- The strike -------------------------------------------------------------------------------

Vector3 GamePlayController::aimDirection() const {
    // The stick's direction wins over the aiming body's. With neither present the result is zero,
    // and a strike along it would add no velocity.
    if (const GameObject* stick = shot_controls::stick()) return stick->transform().forward();
    return DummyCueBall ? DummyCueBall->transform().forward() : Vector3::zero();
}

bool GamePlayController::strikeAllowed(float force) const {
    const CueBall* cue = CueBall::Inst;
    if (!cue || !cue->body || !IsAllBallStable()) return false;
    // NaN fails the first comparison and infinity the second, so neither reaches the physics body.
    // The cue ball's limit is strict here: at exactly kRestSpeed it passes IsAllBallStable but
    // still cannot be struck.
    return force > 0.0f && std::isfinite(force) && cue->body->speed() < kRestSpeed;
}

void GamePlayController::OnStickSliderUp(float power) {
    // The prediction is frozen before any early return, because the aim guide can go on changing
    // cueBallToOtherBallDir after the release.
    onSickSliderUpCueBallToOtherBallDir = cueBallToOtherBallDir;
    if (!DummyCueBall) return;
    const Vector3 dir = DummyCueBall->transform().forward();
    std::optional<engine::RaycastHit> hit;
    if (const auto* body = DummyCueBall->getComponent<engine::Rigidbody>())
        hit = body->sweepTest(dir, kStrikeSweep);
    // The sweep must meet something, since the object met selects the force factor; without a hit
    // there is no strike.
    if (!hit || !hit->gameObject) return;

    const GameObject& met = *hit->gameObject;
    const Constant& k = Constant::required();
    const float factor = met.tagContains("border") || met.tagContains("goal") ? k.StickForceFactor_Border
                                                                              : k.StickForceFactor_Ball;
    const float force = factor * power;
    // A release that cannot strike (no power, table still moving) must leave the balls solid and
    // tell nobody that a shot was taken.
    if (!strikeAllowed(force)) return;

    // The name has to be stored before SetBallsToIsTrigger, which spares the ball bearing it. That
    // ball stays solid so that the cue ball can collide with it, while the others let it through.
    OnHitCueCollisionName = met.name();
    SetBallsToIsTrigger(true);
    HitCueBallInDirection(force);
    match_room::shotMyTurn();
}

void GamePlayController::HitCueBallInDirection(float force) {
    // The check is repeated because this method is public and can be called without going through
    // OnStickSliderUp.
    if (!strikeAllowed(force)) return;
    CueBall& cue = *CueBall::Inst;
    if (sound_setting::soundOn() && !cue.audioSources.empty() && cue.audioSources.back())
        cue.audioSources.back()->play();
    shot_controls::resetBallMovement();

    const Vector3 dir = aimDirection();
    cue.body->addVelocityChange(dir * force);

    // The report carries the same direction and force that were applied to the body. A device that
    // does not hold the turn strikes without reporting.
    if (match_facts::isCash() && match_facts::holdsTurn())
        SendRequest(&SocketEventManager::TAKESHORT, dir, force);
}

void GamePlayController::SetBallsToIsTrigger(bool val) {
    for (Ball* b : BallList) {
        if (!b) continue;
        if (val) {
            // Potted balls keep their state: the rail queue must stay solid.
            if (!b->IsBallPoted && b->gameObject().name() != OnHitCueCollisionName) b->setTrigger(true);
        } else if (!b->IsBallPoted || b->IsBallOnGrill) {
            b->setTrigger(false);
        }
    }
}

void GamePlayController::CheckIfUserHitWrongBall() {
    const CueBall* cue = CueBall::Inst;
    if (!cue || cue->CueBallColliderObjs.empty()) return;
    const GameObject* first = cue->CheckFirstBallHitWithCueBall();
    if (!first) return;

    const int n = ballNumber(first->name());
    const int turn = match_facts::currentTurn();
    const bool eightAllowed = match_facts::canStrikeEight(turn);
    bool wrong = false;
    std::string msg;
    // Open groups hold 3 and 2, which match neither player index 0 nor 1, so any first contact is
    // allowed then. For the owner of solids, ball 5 is fine, 11 is wrong, and 8 is wrong until
    // canStrikeEight allows it.
    if (solid == turn) {
        wrong = (n == 8 && !eightAllowed) || n > 8;
        msg = " need to hit solid ball.";
    } else if (stripes == turn) {
        wrong = (n == 8 && !eightAllowed) || n <= 7;
        msg = " need to hit stripes ball.";
    }
    if (wrong) {
        match_notices::wrongBall(msg);
        IsHitedWrongBall = true;
    }
    // This sits outside the block above so that a flag raised earlier in the shot also gives ball
    // in hand. The method never clears the flag itself.
    if (IsHitedWrongBall) IsCueBallMovable = true;
}

// --- Stick and aim objects --------------------------------------------------------------------

void GamePlayController::EnableObjects(bool isEnable) {
    GameObject* stick = shot_controls::stick();
    GameObject* visual = stick ? stick->child(0) : nullptr;
    // The stick's visual, or the aiming body when there is none, stands for the whole set. If it
    // is already in the wanted state the call ends here, so repeated calls do not reset the cue
    // ball variables or the timer again.
    GameObject* marker = visual ? visual : DummyCueBall;
    if (marker && marker->activeSelf() == isEnable) return;
    if (isEnable && CueBall::Inst) CueBall::Inst->ResetCueBallVariables();
    if (!isEnable) {
        // A shot is under way: no ring counts down while the balls roll.
        if (UserController::Inst) UserController::Inst->ResetTimer();
        IsAnyBallNotHitedInstructionShow = false;
    }
    setActive(visual, isEnable);
    setActive(DummyCueBall, isEnable);
    setActive(cueBallTargetObj1, isEnable);
    setActive(AfterCueBallHitTarget1DirObj, isEnable);
}

void GamePlayController::UpdateStickPos() {
    const CueBall* cue = CueBall::Inst;
    if (!cue) return;
    const Vector3 p = cue->transform().position();
    if (DummyCueBall && !(DummyCueBall->transform().position() == p))
        DummyCueBall->transform().setPosition(p);
    if (GameObject* stick = shot_controls::stick()) {
        // The position is written only when it differs, but the stick's position value is
        // refreshed on every call that finds a stick.
        if (!(stick->transform().position() == p)) stick->transform().setPosition(p);
        shot_controls::setStickPositionValue();
    }
}

// Also handles the CheckStickPos room event. A mismatch on any axis runs the full UpdateStickPos,
// which brings the aiming body along with the stick.
void GamePlayController::CheckAndUpdateStickPosOnDragStart() {
    const CueBall* cue = CueBall::Inst;
    const GameObject* stick = shot_controls::stick();
    if (!cue || !stick) return;
    const Vector3 a = stick->transform().position();
    const Vector3 b = cue->transform().position();
    if (a.x != b.x || a.y != b.y || a.z != b.z) UpdateStickPos();
}

// --- Pot bookkeeping --------------------------------------------------------------------------

void GamePlayController::RemoveSolidPotedBall(const std::string& ballName) {
    // Matching is by object name, and a name not in the list changes nothing. Only the pointer
    // leaves the list; the ball object itself stays.
    std::erase_if(SolidBall_List, [&](const Ball* b) { return b && b->gameObject().name() == ballName; });
}

void GamePlayController::RemoveStripesPotedBall(const std::string& ballName) {
    std::erase_if(StripesBall_List, [&](const Ball* b) { return b && b->gameObject().name() == ballName; });
}

bool GamePlayController::CheckIsEightBallPotedFirst() const {
    return !AllPotedBall_List.empty() && AllPotedBall_List.front() &&
           AllPotedBall_List.front()->gameObject().name() == "8";
}

void GamePlayController::ClearBallFromAllPotedBallList() {
    // Only a leading 8 is dropped: 8, 3 becomes 3, while 3, 8 stays as it is, so an 8 potted after
    // other balls remains on record.
    if (CheckIsEightBallPotedFirst()) AllPotedBall_List.erase(AllPotedBall_List.begin());
}

// --- The peer's table ------------------------------------------------------------------------

void GamePlayController::SetBallOnHandForOpponent() {
    if (!shot_controls::hasBallHand()) return;
    // The hand is moved before it is shown so that it does not appear at its old place first.
    // Without a cue ball it is shown where it already was.
    if (CueBall::Inst) shot_controls::moveHandTo(CueBall::Inst->transform().position());
    shot_controls::showHand(true);
}

void GamePlayController::SetCueBallMovableForOpponent() {
    IsCueBallMovable = true;
}

} // namespace game
