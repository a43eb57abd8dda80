// How the table moves as a whole: the break, rest, the stop rule, the ball-on-ball push and its
// factor, and the first-ball rule of eight-ball.
#include "game/PoolSceneFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/core/Constant.h"
#include "game/multiplayer/TabrixController.h"
#include "game/rules/GamePlayController.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pooltest {
namespace {

using engine::Vector3;

struct TableMotion : PoolSceneFixture {
    /// Every ball's pose, bit for bit.
    std::vector<std::uint32_t> snapshot() const {
        std::vector<std::uint32_t> out;
        for (const engine::GameObject* g : gpc().AllBallList) {
            const Vector3 p = g->transform().position();
            const engine::Quaternion q = g->transform().rotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
                out.push_back(std::bit_cast<std::uint32_t>(f));
        }
        return out;
    }
    bool onTable(const game::Ball& b) const {
        const Vector3 p = b.transform().position();
        return p.x >= -8.44f && p.x <= 9.11f && p.z >= -5.31f && p.z <= 3.31f &&
               std::fabs(p.y - 6.0f) < 1e-3f;
    }
};

// A full-power break from the cue ball's spot spreads the rack and the table rests in 6 to 12 s,
// with every ball either potted or on the cloth.
TEST_F(TableMotion, FullPowerBreakSpreadsTheRackAndComesToRest) {
    for (float aimZ : {-1.0f, -0.95f, -1.04f}) {
        reload();
        const std::vector<Vector3> rack = gpc().IntialPosBalls;
        aimAt({4.85f, 6.0f, aimZ});
        strike(1.0f);
        const double rest = runUntilRest(20.0);
        EXPECT_GE(rest, 6.0) << aimZ;
        EXPECT_LE(rest, 12.0) << aimZ;
        int spread = 0;
        for (std::size_t i = 0; i < gpc().BallList.size(); ++i) {
            const game::Ball& b = *gpc().BallList[i];
            if (b.IsBallPoted) continue;
            EXPECT_TRUE(onTable(b)) << b.gameObject().name() << " at " << b.transform().position();
            spread += Vector3::distance(b.transform().position(), rack[i]) > 1.5f;
        }
        EXPECT_GE(spread + static_cast<int>(gpc().AllPotedBall_List.size()), 12) << aimZ;
        EXPECT_LE(gpc().AllPotedBall_List.size(), 8u) << aimZ; // lively, not explosive
        EXPECT_FLOAT_EQ(game::Constant::Inst->ballToBallForceFactor, 0.55f);
    }
}

// A medium shot rolls for a few seconds.
TEST_F(TableMotion, MediumShotRollsForAFewSeconds) {
    clearTableExcept({});
    aim({1, 0, 0});
    strike(0.4f);
    const double rest = runUntilRest(20.0);
    EXPECT_GE(rest, 3.0);
    EXPECT_LE(rest, 7.5);
}

// A table at rest does not move by a single bit, before the break and after a shot.
TEST_F(TableMotion, RestingTableStaysBitIdentical) {
    const auto before = snapshot();
    runFor(5.0);
    EXPECT_EQ(snapshot(), before);

    aimAt(positionOf("1"));
    strike(0.6f);
    ASSERT_GE(runUntilRest(20.0), 0.0);
    frames(2);
    const auto rested = snapshot();
    runFor(5.0);
    EXPECT_EQ(snapshot(), rested);
}

TEST_F(TableMotion, BallsSlowerThanHalfAUnitStopAtTheNextStep) {
    struct Case {
        float speed;
        bool stops;
    } cases[] = {{0.49f, true}, {0.3f, true}, {0.51f, false}, {2.0f, false}};
    for (const auto& c : cases) {
        reload();
        clearTableExcept({9});
        place("9", 0.0f, -1.0f);
        bodyOf("9").setVelocity({c.speed, 0, 0});
        bodyOf("9").setAngularVelocity({0, 3, 0});
        app().advance(1.0f / 120.0f);
        EXPECT_EQ(bodyOf("9").speed() == 0.0f, c.stops) << c.speed;
        EXPECT_EQ(bodyOf("9").angularVelocity() == Vector3::zero(), c.stops) << c.speed;
    }
}

// Head-on, a moving ball and a resting one: the engine's dead contact leaves both at half the
// speed; above impact speed 2 each ball's script pushes the other by 0.55 of the impact speed.
TEST_F(TableMotion, BallOnBallPushAboveImpactSpeedTwo) {
    struct Case {
        float speed;
        bool pushed;
    } cases[] = {{1.9f, false}, {4.0f, true}, {10.0f, true}};
    for (const auto& c : cases) {
        reload();
        clearTableExcept({12, 13});
        place("12", -2.0f, -1.0f);
        place("13", 0.0f, -1.0f);
        game::Constant::Inst->ballToBallForceFactor = 0.55f;
        bodyOf("12").setVelocity({c.speed, 0, 0});
        float impact = 0;
        for (int i = 0; i < 240 && bodyOf("13").speed() == 0.0f; ++i) {
            impact = bodyOf("12").speed();
            app().advance(1.0f / 120.0f);
        }
        const float striker = bodyOf("12").velocity().x;
        const float struck = bodyOf("13").velocity().x;
        const float f = c.pushed ? 0.55f : 0.0f;
        EXPECT_NEAR(struck, impact * (0.5f + f), 0.1f * impact) << c.speed;
        EXPECT_NEAR(striker, impact * (0.5f - f), 0.1f * impact) << c.speed;
        EXPECT_EQ(struck - striker > 0.5f * impact, c.pushed) << c.speed;
    }
}

TEST_F(TableMotion, BreakFactorIsDrawnOncePerMatchThenFixed) {
    const float drawn = game::Constant::Inst->ballToBallForceFactor;
    EXPECT_GE(drawn, 0.55f);
    EXPECT_LE(drawn, 0.65f);
    runFor(1.0);
    EXPECT_EQ(game::Constant::Inst->ballToBallForceFactor, drawn);
    reload(); // the same seed draws the same factor
    EXPECT_EQ(game::Constant::Inst->ballToBallForceFactor, drawn);

    place("15", 0.0f, 0.0f); // the rack is broken
    frames(1);
    EXPECT_FLOAT_EQ(game::Constant::Inst->ballToBallForceFactor, 0.55f);
}

// Eight-ball, groups decided: the first ball struck must be of the shooter's group; the 8 only
// once the group is cleared.
TEST_F(TableMotion, WrongFirstBallGivesBallInHand) {
    struct Case {
        int solidOwner, stripesOwner;
        const char* firstBall;
        bool wrong;
    } cases[] = {{0, 1, "3", false}, {0, 1, "12", true},  {0, 1, "8", true},
                 {1, 0, "3", true},  {1, 0, "12", false}, {1, 0, "8", true}};
    for (const auto& c : cases) {
        reload();
        auto& g = gpc();
        g.solid = c.solidOwner;
        g.stripes = c.stripesOwner;
        g.IsBallDecided = true;
        g.IsCueBallMovable = false;
        cue().CueBallColliderObjs = {find("Cushion_Foot"), find(c.firstBall), find("1")};
        g.CheckIfUserHitWrongBall();
        EXPECT_EQ(g.IsHitedWrongBall, c.wrong) << c.firstBall;
        EXPECT_EQ(g.IsCueBallMovable, c.wrong) << c.firstBall;
    }
    reload();
    cue().CueBallColliderObjs = {find("Cushion_Foot")};
    gpc().solid = 0;
    gpc().CheckIfUserHitWrongBall();
    EXPECT_FALSE(gpc().IsHitedWrongBall);
}

// With the groups decided, the cue ball's first contact with a ball runs the rule once per shot.
TEST_F(TableMotion, FirstBallRuleRunsOnceWhenGroupsAreDecided) {
    clearTableExcept({10});
    place("10", 0.0f, -1.0f);
    gpc().solid = 0;
    gpc().stripes = 1;
    gpc().IsBallDecided = true;
    aim({1, 0, 0});
    frames(1);
    strike(0.4f);
    ASSERT_TRUE(runUntil([&] { return cue().IsBallCollisionChecked; }, 2.0));
    // The solids' owner struck a stripe first (a table without a match controller of its own
    // plays as practice, where the shooter always judges).
    EXPECT_TRUE(gpc().IsHitedWrongBall);
    EXPECT_TRUE(gpc().IsCueBallMovable);
}

// Sustained contacts: balls pressed together drift apart below impact speed 2; the cue ball and
// cushions are left alone by the object-ball rule, and the cue ball gives both sides a small push.
TEST_F(TableMotion, SustainedContactsSeparateSlowlyPressedBalls) {
    struct Case {
        const char* receiver; // whose handler runs
        const char* other;
        float impact;
        Vector3 otherDv; // velocity change of the other ball
        Vector3 receiverDv;
    } cases[] = {
        {"3", "4", 1.0f, {0.2f, 0, 0}, {}},
        {"3", "4", 1.99f, {0.398f, 0, 0}, {}},
        {"3", "4", 2.0f, {}, {}},
        {"3", "CueBall", 1.0f, {}, {}},
        {"CueBall", "4", 1.0f, {0.02f, 0, 0}, {-0.02f, 0, 0}},
    };
    for (const auto& c : cases) {
        reload();
        clearTableExcept({3, 4});
        place(c.receiver, 0.0f, -1.0f);
        place(c.other, 0.5f, -1.0f);
        gpc().OnHitCueCollisionName = c.other; // the predicted ball
        engine::GameObject* other = find(c.other);
        const engine::ContactPoint cp{{0.25f, 6.0f, -1.0f}, {-1, 0, 0}, 0}; // from the other ball
        engine::Collision col;
        col.collider = other->getComponent<engine::Collider>();
        col.gameObject = other;
        col.rigidbody = &bodyOf(c.other);
        col.relativeVelocity = {c.impact, 0, 0};
        col.contacts = std::span<const engine::ContactPoint>(&cp, 1);
        for (auto* b : find(c.receiver)->getComponents<engine::Behaviour>()) {
            b->onCollisionStay(col);
            b->onCollisionStay(col); // the cue ball acts from its second record on
        }
        const float times = 2.0f;
        EXPECT_LT(Vector3::distance(bodyOf(c.other).velocity(), c.otherDv * times), 1e-4f)
            << c.receiver << "/" << c.other << " " << c.impact;
        EXPECT_LT(Vector3::distance(bodyOf(c.receiver).velocity(), c.receiverDv * times), 1e-4f)
            << c.receiver << "/" << c.other;
    }
}

// The ball lists follow the game type: eight-ball plays the fifteen balls, nine-ball the first
// nine, racked in a diamond with the 9 in the middle, the other six put away.
TEST_F(TableMotion, BallListsFollowTheGameType) {
    auto& g = gpc();
    ASSERT_EQ(g.AllBallList.size(), 16u);
    EXPECT_EQ(g.AllBallList.front()->name(), "CueBall");
    for (std::size_t i = 0; i < 15; ++i)
        EXPECT_EQ(g.AllBallList[i + 1]->name(), std::to_string(i + 1));
    EXPECT_EQ(g.SolidBall_List.size(), 7u);
    EXPECT_EQ(g.StripesBall_List.size(), 7u);
    EXPECT_EQ(g.IntialPosBalls.size(), 15u);
    EXPECT_FALSE(g.IsBallBreaked());
    EXPECT_TRUE(g.IsCueBallMovable);
    EXPECT_FLOAT_EQ(game::GamePlayController::constantY, 6.08f);

    auto* holder = app().scenes().persistentScene().createObject("TableController");
    holder->addComponent<game::TabrixController>()->_tabrixSelectionType =
        game::TabrixSelectionType::NineBallPool;
    reload();
    auto& n = gpc();
    ASSERT_EQ(n.AllBallList.size(), 10u);
    ASSERT_EQ(n.BallList.size(), 9u);
    EXPECT_TRUE(n.SolidBall_List.empty());
    for (int b = 1; b <= 15; ++b)
        EXPECT_EQ(find(std::to_string(b))->activeSelf(), b <= 9) << b;
    EXPECT_LT(Vector3::distance(positionOf("9"), {5.9f, 6.04f, -1.0f}), 1e-5f);
    EXPECT_LT(Vector3::distance(positionOf("1"), {4.85f, 6.04f, -1.0f}), 1e-5f);
    EXPECT_FALSE(n.IsBallBreaked());
    runFor(2.0); // a gapped rack: nothing touches, nothing moves
    EXPECT_FALSE(n.IsBallBreaked());
}

} // namespace
} // namespace pooltest
