/*
 * Draws the aiming guide and records what the shot is predicted to meet. DrawLine() sweeps a dummy
 * cue ball along the aim, puts a ghost ball at the contact, and then branches on the tag of the
 * object met. A cushion leads to a second sweep from the ghost along the rebound; a ball leads to
 * a legality check that decides how much of the guide is drawn. The predicted directions and names
 * are left in the match controller's fields, and the ring's colour shows whether the target is
 * allowed.
 */
#include "game/shot/DrawLineHandler.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineRenderer.h"
#include "game/core/BallInfo.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/shot/ShotContext.h"

namespace game {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Distance from a contact point back to the ball's centre, used to place both ghosts.
constexpr float kBallRadius = 0.25f;

// The guide runs every frame while the aim is steady; writing an unchanged pose would still make
// the physics world re-sync every body before the next sweep.
void face(GameObject* g, Vector3 dir) {
    // A direction of almost no length gives no heading to turn to, so the object keeps its present
    // rotation.
    if (!g || dir.sqrLength() <= 1e-12f) return;
    const Quaternion q = Quaternion::lookRotation(dir);
    const Quaternion now = g->transform().rotation();
    if (now.x != q.x || now.y != q.y || now.z != q.z || now.w != q.w) g->transform().setRotation(q);
}

void moveTo(GameObject* g, Vector3 p) {
    if (!g) return;
    const Vector3 now = g->transform().position();
    if (now.x != p.x || now.y != p.y || now.z != p.z) g->transform().setPosition(p);
}

// The two horizontal perpendiculars of u (forward x up and up x forward).
Vector3 leftOf(Vector3 u) {
    // For u = (1, 0, 0) this gives (0, 0, 1), and rightOf() gives (0, 0, -1).
    return {-u.z, 0, u.x};
}
Vector3 rightOf(Vector3 u) {
    return {u.z, 0, -u.x};
}
// Vertical component of a x u: positive when the cue ball will glance along left.
float sideSign(Vector3 a, Vector3 u) {
    // Equals the dot product of a with leftOf(u). With a = (0.8, 0, 0.6) and u = (1, 0, 0) it is
    // 0.6, so the glance goes left; zero means a dead-full hit.
    return a.z * u.x - a.x * u.z;
}

float constantY() {
    // The match controller's aim height; 6.08 before it has started.
    return GamePlayController::constantY != 0 ? GamePlayController::constantY : 6.08f;
}

} // namespace

void DrawLineHandler::start() {
    lookUp();
}

void DrawLineHandler::lookUp() {
    // Called again on every draw, but only pointers that are still null are searched for, so
    // objects that appear after start() are picked up and found ones cost nothing more.
    if (!dummyCueBallObj) dummyCueBallObj = shot::findObject("DummyCueBall");
    if (!ghost_) ghost_ = shot::findObject("CueBallTargetObj1");
    if (!ghost2_) ghost2_ = shot::findObject("CueBallTargetObj2");
    if (!dirMarker_) dirMarker_ = shot::findObject("AfterCueBallHitTarget1DirObj");
    if (dummyCueBallObj) {
        if (!LRDummyCueBall) LRDummyCueBall = dummyCueBallObj->getComponent<engine::LineRenderer>();
        if (!dummyBody_) dummyBody_ = dummyCueBallObj->getComponent<engine::Rigidbody>();
    }
    if (ghost_) {
        if (!LRCueBallTargetObject) LRCueBallTargetObject = ghost_->getComponent<engine::LineRenderer>();
        if (!ghostBody_) ghostBody_ = ghost_->getComponent<engine::Rigidbody>();
    }
    if (!ring_)
        if (auto* canvas = shot::findObject("Ring_Canvas"))
            if (auto* first = canvas->child(0)) ring_ = first->getComponent<engine::Image>();
}

float DrawLineHandler::lineHeight(float offset) const {
    return constantY() + offset;
}

void DrawLineHandler::setLine(engine::LineRenderer* lr, std::initializer_list<Vector3> pts) {
    if (!lr) return;
    // An empty list sets the count to zero, which is how callers hide a line.
    lr->setPositionCount(pts.size());
    std::size_t i = 0;
    for (const Vector3& p : pts)
        lr->setPosition(i++, p);
}

bool DrawLineHandler::isLegalTarget(int n) {
    if (shot::isNineBall()) {
        return n == NineBallPoolGameController::required().CurrentLowestBall;
    }
    const auto* gpc = &GamePlayController::required();
    // Before the groups are decided, any ball but the 8 may be aimed at.
    if (!gpc->IsBallDecided) return n != 8;
    const int turn = shot::currentTurn();
    const bool ownsSolids = gpc->solid == turn;
    const bool ownsStripes = gpc->stripes == turn;
    // The 8 needs both a group owned by the player on turn and that player's permission to strike
    // it; it is tested first because the group ranges below leave it out.
    if (n == 8) return (ownsSolids || ownsStripes) && shot::canStrikeEight(turn);
    if (ownsSolids) return n <= 7;
    if (ownsStripes) return n > 8;
    return false;
}

void DrawLineHandler::DrawLine() {
    lookUp();
    auto* gpc = &GamePlayController::required();
    if (!dummyCueBallObj || !dummyBody_) return;

    const Vector3 aim = dummyCueBallObj->transform().forward();
    // Sweeping the body rather than casting a ray takes the ball's width into account, so an
    // off-centre contact is found too.
    dummyCueBallHit = dummyBody_->sweepTest(aim, kSweepDistance);
    if (!dummyCueBallHit || !dummyCueBallHit->gameObject) return;
    const engine::RaycastHit& hit = *dummyCueBallHit;
    GameObject& met = *hit.gameObject;

    const Vector3 k = hit.normal;
    // The hit normal points back at the cue ball. Reversed and flattened to the table plane, it is
    // the direction in which a struck ball will leave.
    const Vector3 u{-k.x, 0, -k.z};
    dummyCueHitNormalPoint = u;
    // Where the cue ball's centre will be at the contact.
    const Vector3 ghostPos{hit.point.x + kBallRadius * k.x, hit.point.y, hit.point.z + kBallRadius * k.z};
    // At a cushion the ghost ends the frame facing the rebound (below); turning it to u first would
    // only make the second sweep re-sync the world.
    if (!met.tagContains("border")) face(ghost_, u);
    // A contact at x = 2 with normal (-1, 0, 0) puts the ghost at x = 1.75, one radius short. The
    // move has to precede the cushion branch, whose second sweep starts from the ghost.
    moveTo(ghost_, ghostPos);
    // Recorded before the branches, so cushions, pockets and illegal balls are named as well;
    // table_rules::predictedTarget() returns it.
    gpc->OnHitCueCollisionName = met.name();

    const Vector3 left = leftOf(u);
    const Vector3 right = rightOf(u);
    const float s = sideSign(aim, u);
    const Vector3 from = dummyCueBallObj->transform().position();
    const float high = lineHeight(1.0f);
    auto at = [](Vector3 p, float y) { return Vector3{p.x, y, p.z}; };

    if (met.tagContains("border") || met.tagContains("goal")) {
        ShowBallIndicatorBasedOnUserBall(kNoBall, met.tag());
        setLine(LRDummyCueBall, {at(from, high), at(ghostPos, high)});
        setLine(LRCueBallTargetObject, {});
        // Also called for a pocket, where it only clears the name of the ball predicted after a
        // cushion.
        DetectAfterBorderBallHitDir(hit);
        return;
    }
    if (!met.tagContains("ball")) {
        // A pocket jaw (or anything else that is neither cushion nor ball): the ghost is already
        // there, so the line must end there too rather than keep an earlier frame's shape.
        setLine(LRDummyCueBall, {at(from, high), at(ghostPos, high)});
        setLine(LRCueBallTargetObject, {});
        gpc->afterBorderHitObjName = "";
        return;
    }

    if (LRDummyCueBall) LRDummyCueBall->setPositionCount(3);
    if (LRCueBallTargetObject) LRCueBallTargetObject->setPositionCount(2);
    const int n = ballNumber(met.name());
    ShowBallIndicatorBasedOnUserBall(n, "ball");
    // Written before the legality check, so the predicted directions are updated for a ball the
    // player may not hit, even though its guide is cut short.
    gpc->cueBallToOtherBallDir = u;
    const Vector3 ballPos = met.transform().position();
    moveTo(dirMarker_, ballPos);
    face(dirMarker_, u);
    if (s > 0)
        gpc->ballToCueBallDir = left;
    else if (s < 0)
        gpc->ballToCueBallDir = right;

    // For an illegal target the guide stops at the ghost: no object-ball line and no glance.
    if (!isLegalTarget(n)) {
        setLine(LRCueBallTargetObject, {});
        setLine(LRDummyCueBall, {at(from, high), at(ghostPos, high)});
        return;
    }

    setLine(LRCueBallTargetObject, {at(ballPos, high), at(ballPos + u, high)});
    if (s == 0) return; // a dead-full hit keeps the last glance line
    const Vector3 side = s > 0 ? left : right;
    const float beta = Vector3::angle(aim, side);
    // The glance line grows with the thinness of the cut. An aim 60 degrees from the side gives f
    // = 1/3 and a length of about 0.67; an aim nearly along the side approaches the full 2, and a
    // nearly full hit approaches 0.
    const float f = engine::mathf::clamp01(1.0f - beta / 90.0f);
    // The two glance directions sit at different heights so they never overlap when drawn.
    const float h = s > 0 ? high : lineHeight(0.1f);
    setLine(LRDummyCueBall, {at(from, h), at(ghostPos, h), at(ghostPos + side * (2.0f * f), h)});
}

void DrawLineHandler::ShowBallIndicatorBasedOnUserBall(int ballNum, const std::string& colliderName) {
    lookUp();
    if (!ring_) return;
    if (colliderName == "border" || colliderName == "goal") {
        ring_->setSprite("white_ring");
        return;
    }
    if (colliderName != "ball") return;
    if (shot::isNineBall()) {
        const bool lowest = ballNum == NineBallPoolGameController::required().CurrentLowestBall;
        ring_->setSprite(lowest ? "white_ring" : "red_ring");
        return;
    }
    const auto* gpc = &GamePlayController::required();
    // With the groups undecided the ring keeps whatever sprite it last had.
    if (!gpc->IsBallDecided) return;
    const int turn = shot::currentTurn();
    const bool eightOk = shot::canStrikeEight(turn);
    bool white;
    // For the owner of solids, a 5 shows white and a 12 red, while the 8 is white only once the
    // player may strike it. Stripes mirror this, and a player who owns neither group leaves the
    // ring unchanged.
    if (gpc->solid == turn)
        white = ballNum == 8 ? eightOk : ballNum <= 7;
    else if (gpc->stripes == turn)
        white = ballNum == 8 ? eightOk : ballNum > 8;
    else
        return;
    ring_->setSprite(white ? "white_ring" : "red_ring");
}

void DrawLineHandler::DetectAfterBorderBallHitDir(const engine::RaycastHit& hit) {
    auto* gpc = &GamePlayController::required();
    if (!hit.gameObject || !hit.gameObject->tagContains("border")) {
        gpc->afterBorderHitObjName = "";
        return;
    }
    const Vector3 aim = dummyCueBallObj->transform().forward();
    const Vector3 k = hit.normal;
    // Mirrors the aim about the cushion's normal: (0.6, 0, 0.8) against (0, 0, -1) rebounds as
    // (0.6, 0, -0.8).
    const Vector3 r = Vector3::reflect(aim, k);
    if (!ghost_ || !ghostBody_) return;
    if (auto* c = ghost_->getComponent<engine::Collider>(); c && !c->enabled()) c->setEnabled(true);
    face(ghost_, r);
    const auto second = ghostBody_->sweepTest(r, kSweepDistance);
    if (!second || !second->gameObject) return;
    GameObject& met = *second->gameObject;
    if (!met.tagContains("ball")) {
        // The name is kept only for a ball, so a rebound that meets another cushion or a pocket
        // clears an earlier prediction.
        gpc->afterBorderHitObjName = "";
        return;
    }
    gpc->afterBorderHitObjName = met.name();
    const Vector3 k2 = second->normal;
    const Vector3 u2 = -k2;
    gpc->afterBorderCueBallToOtherBallDir = u2;
    // The direct-hit path uses this same marker. The two never compete within one draw, because
    // DrawLine() returns straight after the cushion branch.
    moveTo(dirMarker_, met.transform().position());
    face(dirMarker_, u2);
    moveTo(ghost2_,
           {second->point.x + kBallRadius * k2.x, second->point.y, second->point.z + kBallRadius * k2.z});
    face(ghost2_, u2);
    const float s2 = sideSign(r, u2);
    // A dead-full second contact counts as left here, whereas the direct hit in DrawLine() leaves
    // its previous direction in place.
    gpc->afterBorderOtherBallToCueBallDir = s2 >= 0 ? leftOf(u2) : rightOf(u2);
}

} // namespace game
