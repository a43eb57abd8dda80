// The aim guide against the real table: ghost ball, object-ball line, glance line, ring, the
// prediction after a cushion, and the strike following the line shown.
#include "ShotSceneFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineRenderer.h"
#include "game/multiplayer/TabrixController.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/shot/DrawLineHandler.h"
#include "game/shot/StickDragController.h"
#include "game/table/CueBall.h"

#include <cmath>
#include <string>

namespace shottest {
namespace {

using engine::Vector3;

constexpr float kHigh = 6.08f + 1.0f;
constexpr float kLow = 6.08f + 0.1f;

class AimGuide : public ShotSceneFixture {
  protected:
    void SetUp() override {
        ShotSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        clearTableExcept({});
        place("CueBall", -5.0f, -1.0f);
        ring = find("Ring_Canvas")->child(0)->getComponent<engine::Image>();
        cueLine = find("DummyCueBall")->getComponent<engine::LineRenderer>();
        ballLine = find("CueBallTargetObj1")->getComponent<engine::LineRenderer>();
        ASSERT_NE(ring, nullptr);
        ASSERT_NE(cueLine, nullptr);
        ASSERT_NE(ballLine, nullptr);
    }

    /// Aims so that the cue ball's path passes `offset` to the side of ball `n`'s centre, then lets
    /// one frame at rest draw the guide.
    void aimPast(int n, float offset) {
        const Vector3 c = cue().transform().position();
        const Vector3 o = positionOf(std::to_string(n));
        const Vector3 to = (o - c).normalized();
        const Vector3 perp{-to.z, 0, to.x};
        aimAt(o + perp * offset);
        frames(1);
    }
    /// Where the cue ball's centre touches ball `n` along the current aim, and the line of centres.
    void contactOf(int n, Vector3& ghost, Vector3& u) const {
        const Vector3 c = cue().transform().position();
        const Vector3 a = find("DummyCueBall")->transform().forward();
        const Vector3 o = positionOf(std::to_string(n));
        const Vector3 w = o - c;
        const float along = Vector3::dot(w, a);
        const float miss2 = w.sqrLength() - along * along;
        ghost = c + a * (along - std::sqrt(0.25f - miss2));
        u = (o - ghost).normalized();
    }
    // Predicted contacts come from physics sweeps: within a few thousandths of the exact geometry.
    static void expectNear(Vector3 got, Vector3 want, float tol = 1e-2f) {
        EXPECT_NEAR(Vector3::distance(got, want), 0.0f, tol) << got << " vs " << want;
    }

    engine::Image* ring = nullptr;
    engine::LineRenderer* cueLine = nullptr;
    engine::LineRenderer* ballLine = nullptr;
};

TEST_F(AimGuide, OwnBallShowsGhostObjectLineGlanceAndWhiteRing) {
    gpc().IsBallDecided = true;
    gpc().solid = 0; // the player to move owns the solids
    gpc().stripes = 1;
    place("3", -2.0f, -1.0f);
    aimPast(3, 0.2f);

    Vector3 ghost, u;
    contactOf(3, ghost, u);
    EXPECT_EQ(gpc().OnHitCueCollisionName, "3");
    expectNear(find("CueBallTargetObj1")->transform().position(), ghost);
    expectNear(gpc().cueBallToOtherBallDir, u);
    EXPECT_EQ(ring->spriteName(), "white_ring");

    const Vector3 o = positionOf("3");
    ASSERT_EQ(ballLine->positionCount(), 2u);
    expectNear(ballLine->getPosition(0), {o.x, kHigh, o.z});
    expectNear(ballLine->getPosition(1), {o.x + u.x, kHigh, o.z + u.z});

    // Glance: along the tangent on the side the cue ball travels towards, shorter as the hit gets fuller.
    const Vector3 a = find("DummyCueBall")->transform().forward();
    const float s = a.z * u.x - a.x * u.z;
    const Vector3 side = s > 0 ? Vector3{-u.z, 0, u.x} : Vector3{u.z, 0, -u.x};
    const float f = 1.0f - Vector3::angle(a, side) / 90.0f;
    const float h = s > 0 ? kHigh : kLow;
    ASSERT_EQ(cueLine->positionCount(), 3u);
    const Vector3 c = cue().transform().position();
    expectNear(cueLine->getPosition(0), {c.x, h, c.z});
    expectNear(cueLine->getPosition(1), {ghost.x, h, ghost.z});
    expectNear(cueLine->getPosition(2), Vector3{ghost.x, h, ghost.z} + side * (2.0f * f));
    expectNear(gpc().ballToCueBallDir, side);
    expectNear(find("AfterCueBallHitTarget1DirObj")->transform().position(), o);
}

TEST_F(AimGuide, GlanceLineRunsFromTwoUnitsOnAThinCutToNothingOnAFullHit) {
    place("3", -2.0f, -1.0f);
    auto glance = [&] { return Vector3::distance(cueLine->getPosition(1), cueLine->getPosition(2)); };
    aimPast(3, 0.49f); // a thin cut
    ASSERT_EQ(cueLine->positionCount(), 3u);
    EXPECT_GT(glance(), 1.6f);
    EXPECT_LE(glance(), 2.0f + 1e-4f);
    const float thinSideY = cueLine->getPosition(0).y;
    aimPast(3, -0.005f); // nearly full, from the other side
    EXPECT_LT(glance(), 0.05f);
    // The two glance sides are drawn at different heights, so they never overlap.
    const float fullSideY = cueLine->getPosition(0).y;
    EXPECT_NEAR(std::fabs(thinSideY - fullSideY), kHigh - kLow, 1e-4f);
}

TEST_F(AimGuide, IllegalTargetsShowOnlyTheStraightLineAndARedRing) {
    struct Case {
        const char* what;
        int ball;
        bool decided;
        const char* ring; // "" = left as it was
    };
    const Case cases[] = {
        {"opponent's group", 9, true, "red_ring"},
        {"the 8 before it may be played", 8, true, "red_ring"},
        {"the 8 while the groups are open", 8, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gpc().IsBallDecided = c.decided;
        gpc().solid = 0;
        gpc().stripes = 1;
        ring->setSprite("untouched");
        clearTableExcept({c.ball});
        place(std::to_string(c.ball), -2.0f, -1.0f);
        aimPast(c.ball, 0.2f);
        EXPECT_EQ(ring->spriteName(), *c.ring ? c.ring : "untouched");
        EXPECT_EQ(ballLine->positionCount(), 0u);
        ASSERT_EQ(cueLine->positionCount(), 2u);
        Vector3 ghost, u;
        contactOf(c.ball, ghost, u);
        expectNear(cueLine->getPosition(1), {ghost.x, kHigh, ghost.z});
        EXPECT_EQ(gpc().OnHitCueCollisionName, std::to_string(c.ball)) << "the strike still meets this ball";
    }
    // With the groups open any other ball is a legal target.
    clearTableExcept({12});
    place("12", -2.0f, -1.0f);
    aimPast(12, 0.2f);
    EXPECT_EQ(ballLine->positionCount(), 2u);
    EXPECT_EQ(cueLine->positionCount(), 3u);
}

TEST_F(AimGuide, NineBallOnlyTheLowestBallIsLegal) {
    auto* nine = find("Balls")->addComponent<game::NineBallPoolGameController>();
    auto& tc = *find("Balls")->addComponent<game::TabrixController>();
    tc._tabrixSelectionType = game::TabrixSelectionType::NineBallPool;
    nine->CurrentLowestBall = 2;
    EXPECT_TRUE(game::DrawLineHandler::isLegalTarget(2));
    EXPECT_FALSE(game::DrawLineHandler::isLegalTarget(1));
    EXPECT_FALSE(game::DrawLineHandler::isLegalTarget(9));
    game::DrawLineHandler::Inst->ShowBallIndicatorBasedOnUserBall(2, "ball");
    EXPECT_EQ(ring->spriteName(), "white_ring");
    game::DrawLineHandler::Inst->ShowBallIndicatorBasedOnUserBall(5, "ball");
    EXPECT_EQ(ring->spriteName(), "red_ring");
}

TEST_F(AimGuide, CushionAheadDrawsStraightLineAndPredictsTheBallAfterTheBounce) {
    ring->setSprite("red_ring");
    // Towards the head cushion at an angle; ball 2 waits on the mirrored path.
    const Vector3 c = cue().transform().position();
    const Vector3 a = Vector3{-1, 0, 0.5f}.normalized();
    const float t = (-8.43f - c.x) / a.x; // the cue ball's centre reaches x -8.43 at the cushion
    const Vector3 bounce = c + a * t;
    const Vector3 r{-a.x, 0, a.z};
    place("2", bounce.x + r.x * 2.0f, bounce.z + r.z * 2.0f);
    aim(a);
    frames(1);

    EXPECT_EQ(gpc().OnHitCueCollisionName, "Cushion_Head");
    EXPECT_EQ(ring->spriteName(), "white_ring");
    EXPECT_EQ(ballLine->positionCount(), 0u);
    ASSERT_EQ(cueLine->positionCount(), 2u);
    expectNear(cueLine->getPosition(1), {bounce.x, kHigh, bounce.z});
    EXPECT_EQ(gpc().afterBorderHitObjName, "2");
    // Ball 2 sits dead on the mirrored path: a full hit straight along it.
    expectNear(gpc().afterBorderCueBallToOtherBallDir, r);
    expectNear(find("CueBallTargetObj2")->transform().position(), positionOf("2") - r * 0.5f);

    // Nothing after the bounce: the name is cleared only when the second sweep meets a non-ball.
    place("2", -40.0f, 40.0f);
    frames(1);
    EXPECT_EQ(gpc().afterBorderHitObjName, "");
}

TEST_F(AimGuide, StrikeSendsTheObjectBallAlongTheLineShown) {
    place("3", -2.0f, -1.0f);
    aimPast(3, 0.18f);
    const Vector3 shown = gpc().cueBallToOtherBallDir;
    ASSERT_GT(shown.length(), 0.9f);

    // Pull with the finger and let go.
    const float x = cue().transform().position().x;
    moveTo(screenOf({x, 6, 0.0f}));
    frames(1);
    power->OnMouseDownStick();
    power->OnMouseDragStick();
    moveTo(screenOf({x, 6, -2.0f}));
    frames(1);
    ASSERT_GT(power->stickValue, 0.0f);
    power->OnMouseUpStick();
    expectNear(gpc().onSickSliderUpCueBallToOtherBallDir, shown, 1e-6f);
    EXPECT_EQ(gpc().OnHitCueCollisionName, "3");

    engine::Rigidbody& b3 = bodyOf("3");
    ASSERT_TRUE(runUntil([&] { return b3.speed() > 0.5f; }, 2.0));
    expectNear(b3.velocity().normalized(), shown, 1e-3f);
}

TEST_F(AimGuide, AimingRoundTheEmptyTableEndsTheLineAtTheGhostOnACushionOrPocketNeverTheCloth) {
    // A ball-sized sweep along the cloth once grazed the bed's edges at the holes, and a jaw met
    // first stopped the guide: both left the line of an earlier frame on screen.
    for (float cx : {-5.0f, 0.3f, 7.5f}) {
        place("CueBall", cx, -1.0f);
        for (int deg = 0; deg < 360; deg += 3) {
            const float r = static_cast<float>(deg) * 3.14159265f / 180.0f;
            aim({std::cos(r), 0, std::sin(r)});
            frames(1);
            const std::string met = gpc().OnHitCueCollisionName;
            const engine::GameObject* obj = find(met);
            ASSERT_NE(obj, nullptr) << "aim " << deg << " from x " << cx;
            EXPECT_FALSE(obj->tagContains("base")) << "aim " << deg << " from x " << cx << " met " << met;
            EXPECT_TRUE(obj->tagContains("border") || obj->tagContains("goal") || obj->tagContains("Corner"))
                << "aim " << deg << " from x " << cx << " met " << met << " (" << obj->tag() << ")";
            // The line ends where the ghost ball stands, also when a pocket jaw is met.
            const Vector3 ghost = find("CueBallTargetObj1")->transform().position();
            ASSERT_EQ(cueLine->positionCount(), 2u) << "aim " << deg << " from x " << cx;
            const Vector3 end = cueLine->getPosition(1);
            EXPECT_NEAR(std::hypot(end.x - ghost.x, end.z - ghost.z), 0.0f, 1e-3f)
                << "aim " << deg << " from x " << cx << " met " << met;
            EXPECT_EQ(ballLine->positionCount(), 0u);
        }
    }
}

} // namespace
} // namespace shottest
