/*
 * Keeps the nine-ball state in step across the list of balls in play, the lowest number, the side
 * panel and the ring on the table. During a shot, first contact is judged against
 * CurrentLowestBall and a foul is recorded in the GamePlayController's flags, which the pot and
 * win checks then read. After a re-spot or a rejoin the order is fixed: clear the old rings,
 * recompute the lowest ball from AvailableBalls, then highlight it.
 */
#include "game/rules/NineBallPoolGameController.h"
#include "game/rules/MatchNotices.h"

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BallInfo.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/MatchFacts.h"
#include "game/rules/UserController.h"
#include "game/table/Ball.h"
#include "game/table/BallMotion.h"
#include "game/table/CueBall.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"

#include <algorithm>

using platform::Json;
using platform::JsonRead;

namespace game {

using engine::GameObject;
using engine::Vector3;

namespace {

// Height at which the 9 is held while a free spot is searched for.
constexpr float kLiftHeight = 15.0f;
constexpr float kRingY = 0.3800049f;
// Seconds the re-spot sequence still waits after the new highlight before it ends.
constexpr float kSettleWait = 0.1f;

// The animator sits on the entry's first child, not on the entry. A missing entry, child or
// animator makes this a no-op, so callers pass lookup results unchecked.
void setHighlight(GameObject* entry, bool on) {
    GameObject* first = entry ? entry->child(0) : nullptr;
    if (auto* a = first ? first->getComponent<engine::Animator>() : nullptr) a->setBool("highlight", on);
}

} // namespace

void NineBallPoolGameController::onAwake() {
    // The panel is looked up at creation, so that the match controller's start can highlight.
    NineBallToShow.clear();
    if (GameObject* panel = engine::GameObject::find("NineBallToShow"))
        for (std::size_t i = 0; i < panel->childCount(); ++i)
            NineBallToShow.push_back(panel->child(i));
}

void NineBallPoolGameController::start() {
    // Filled only when empty, so a list already restored by a rejoin is kept. It is a separate
    // list, so removing potted balls here leaves BallList whole.
    if (match_facts::isNineBall() && AvailableBalls.empty())
        AvailableBalls = GamePlayController::required().BallList;
}

void NineBallPoolGameController::SetBallPos(GameObject& ball, int ballNum) {
    if (auto spot = nineBallRackPosition(ballNum)) putBallAtRest(ball, *spot);
}

int NineBallPoolGameController::GetLowestBall() const {
    // 10 lies just above the highest nine-ball number, so any ball in play replaces it: 4, 7 and 9
    // give 4.
    int lowest = 10;
    for (const Ball* b : AvailableBalls)
        if (b) lowest = std::min(lowest, b->number());
    return lowest;
}

GameObject* NineBallPoolGameController::panelEntry(const std::string& name) const {
    for (GameObject* e : NineBallToShow)
        if (e && e->name() == name) return e;
    return nullptr;
}

// The panel highlight moves by itself, but a ring is only added here. Callers run
// ResetBallHighlightOnTable first, or the previous ring would stay beside the new one.
void NineBallPoolGameController::HighLightCurrentLowestBall(const std::string& ballName) {
    ResetIndicatorAnimation();
    setHighlight(panelEntry(ballName), true);
    GameObject* parent = engine::GameObject::find("HighlightBallParent");
    GameObject* ball = engine::GameObject::find(ballName.c_str());
    engine::AssetBundle* bundle = engine::AssetBundle::current();
    // The panel entry is already lit at this point, so a missing ball, parent or bundle costs only
    // the ring.
    if (!parent || !ball || !bundle || !ball->getComponent<Ball>()) return;
    GameObject* ring = bundle->instantiate(HighLightRing, parent);
    if (!ring) return;
    ring->setParent(parent, false);
    // The ball's local x and z are reused under the ring's parent, which lines up only while both
    // parents share the same frame.
    const Vector3 local = ball->transform().localPosition();
    if (auto* rt = ring->getComponent<engine::RectTransform>())
        rt->setAnchoredPosition3D({local.x, kRingY, local.z});
    else
        ring->transform().setLocalPosition({local.x, kRingY, local.z});
}

void NineBallPoolGameController::ResetIndicatorAnimation() {
    for (GameObject* e : NineBallToShow)
        setHighlight(e, false);
}

void NineBallPoolGameController::ResetBallHighlightOnTable() {
    GameObject* parent = engine::GameObject::find("HighlightBallParent");
    if (!parent) return;
    for (std::size_t i = 0; i < parent->childCount(); ++i)
        if (GameObject* c = parent->child(i); c && !c->isDestroyed()) GameObject::destroy(c);
}

// CurrentLowestBall must still hold the value from before this shot's pots. With 2 lowest,
// touching 5 first is a foul.
void NineBallPoolGameController::CheckIfUserHitLowestBallOrNot() {
    auto* gpc = &GamePlayController::required();
    const CueBall* cue = &CueBall::required();
    // With no contact recorded there is no first ball to judge.
    if (!cue->CueBallColliderObjs.empty())
        if (const GameObject* first = cue->CheckFirstBallHitWithCueBall();
            first && ballNumber(first->name()) != CurrentLowestBall) {
            match_notices::wrongBall(" need to hit lowest ball.");
            gpc->IsHitedWrongBall = true;
        }
    // Also acts on a flag that was set before this call; nothing here clears it.
    if (gpc->IsHitedWrongBall) gpc->IsCueBallMovable = true;
}

bool NineBallPoolGameController::IsLowestBallPoted(int /*currentTurnIndex*/) const {
    const auto* gpc = &GamePlayController::required();
    if (gpc->LastCollectedBall_List.empty()) return false;
    for (const Ball* b : gpc->LastCollectedBall_List) {
        if (!b) continue;
        const int n = b->number();
        // With 3 lowest and a clean hit, potting 5 counts; after a wrong first hit it does not.
        // The 9 counts here only once it is itself the lowest ball.
        if (n == CurrentLowestBall || (n != 9 && !gpc->IsHitedWrongBall)) return true;
    }
    return false;
}

void NineBallPoolGameController::RemovePotedBallFormList(const std::string& ballName) {
    // Null entries stay in the list, which is why its readers test each pointer.
    std::erase_if(AvailableBalls, [&](const Ball* b) { return b && b->gameObject().name() == ballName; });
}

void NineBallPoolGameController::setIconShown(GameObject* entry, bool shown) {
    // The icon is scaled to zero rather than deactivated, so it can be brought back by scale alone
    // and the entry's highlight is not affected.
    if (GameObject* icon = entry ? entry->findChild("ball") : nullptr)
        icon->transform().setLocalScale(shown ? Vector3::one() : Vector3::zero());
}

void NineBallPoolGameController::UpdateBallListToShow(const std::string& ballName) {
    setIconShown(panelEntry(ballName), false);
}

void NineBallPoolGameController::CheckUserWinning() {
    auto* gpc = &GamePlayController::required();
    if (gpc->IsHitedWrongBall) {
        // Only requests the re-spot; RePose9BallOnTable does the work as a timed sequence.
        gpc->CanRePos9BallOnTable = true;
        return;
    }
    // A legal 9 wins, on the break as on any later shot.
    gpc->DeclareWinner(match_facts::currentTurn() == 0 ? 0 : 1);
}

engine::Sequence NineBallPoolGameController::RePose9BallOnTable() {
    // Relies on the 9 being the last child of the panel.
    if (!NineBallToShow.empty()) setIconShown(NineBallToShow.back(), true);
    GameObject* g = engine::GameObject::find("9");
    Ball* nine = g ? g->getComponent<Ball>() : nullptr;
    auto* gpc = &GamePlayController::required();
    if (!nine) co_return;
    const Vector3 spot = nine->NineballIntialPos;
    putBallAtRest(*g, {spot.x, kLiftHeight, spot.z});
    // The pot state has to be wiped, or the returned 9 would still count as potted.
    nine->IsBallPoted = false;
    nine->IsBallOnGrill = false;
    nine->IsBallTouch_Turn = false;
    nine->IsBallTouch_End = false;
    nine->IsBallTouch_Bottom = false;
    nine->IsPotAnimationRunning = false;
    if (nine->body) {
        // The body becomes dynamic again, but without gravity and with y frozen it stays at the
        // lift height instead of falling during the search.
        nine->body->setIsKinematic(false);
        nine->body->setUseGravity(false);
        nine->body->setConstraints(engine::kFreezePositionY);
    }
    nine->ResetPotedAnimationVariables();
    engine::Sequence search = gpc->SearchRespot(true);
    // The highlight is refreshed only after the search has finished, so the ring is placed from
    // where the balls lie then.
    co_await search;
    ResetBallHighlightOnTable();
    CurrentLowestBall = GetLowestBall();
    HighLightCurrentLowestBall(std::to_string(CurrentLowestBall));
    co_await engine::WaitSeconds{kSettleWait};
}

void NineBallPoolGameController::SetNineOnTable() {
    GameObject* g = engine::GameObject::find("9");
    GameObject* marker = engine::GameObject::find("NewEightBall");
    Ball* nine = g ? g->getComponent<Ball>() : nullptr;
    if (!nine || !marker) return;
    const Vector3 m = marker->transform().position();
    // x and z come from the marker, while y comes from the 9's initial position, which undoes the
    // lift.
    putBallAtRest(*g, {m.x, nine->NineballIntialPos.y, m.z});
    if (nine->body) nine->body->setRotation(engine::Quaternion::euler(0, -180, 0));
    nine->setVisible(true);
    nine->setTrigger(false);
}

void NineBallPoolGameController::UpdateAvailableBallList(const Json& availbaleBallList) {
    auto* gpc = &GamePlayController::required();
    // An unusable or empty reply leaves the list, ring and panel as they were.
    if (!availbaleBallList.is_array() || availbaleBallList.empty()) return;
    AvailableBalls.clear();
    for (const Json& entry : availbaleBallList) {
        const std::string name = JsonRead::text(entry);
        for (GameObject* g : gpc->AllBallList) {
            Ball* b = g ? g->getComponent<Ball>() : nullptr;
            // Names that match no ball add nothing, and a name sent twice adds its ball once. The
            // list takes the order of the reply.
            if (b && g->name() == name &&
                std::find(AvailableBalls.begin(), AvailableBalls.end(), b) == AvailableBalls.end())
                AvailableBalls.push_back(b);
        }
    }
    ResetBallHighlightOnTable();
    CurrentLowestBall = GetLowestBall();
    HighLightCurrentLowestBall(std::to_string(CurrentLowestBall));
    UpdateBallToShowOnReconnection();
}

void NineBallPoolGameController::UpdateBallToShowOnReconnection() {
    // All icons are hidden first, so balls potted before the rejoin stay hidden and only those in
    // AvailableBalls return.
    for (GameObject* e : NineBallToShow)
        setIconShown(e, false);
    for (const Ball* b : AvailableBalls)
        if (b) setIconShown(panelEntry(b->gameObject().name()), true);
}

} // namespace game
