// The strike and the cue ball's first contact, on the real table.
#include "game/PoolSceneFixture.h"
#include "game/RecordingTransport.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/backend/SocketEventManager.h"
#include "game/backend/SocketHandler.h"
#include "game/backend/SocketTransport.h"
#include "game/core/Constant.h"
#include "game/lobby/AudioManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"

#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pooltest {
namespace {

using engine::Vector3;

float headingDeg(Vector3 v) {
    return std::atan2(v.x, v.z) * engine::mathf::kRad2Deg;
}

float angleBetween(Vector3 a, Vector3 b) {
    a.y = b.y = 0;
    return Vector3::angle(a, b);
}

struct Strike : PoolSceneFixture {
    /// Velocity of `body` right after the first physics step in which `pred` became true.
    bool stepUntil(const std::function<bool()>& pred, double maxSeconds) {
        const auto steps = static_cast<int>(maxSeconds * 120);
        for (int i = 0; i < steps; ++i) {
            app().advance(1.0f / 120.0f);
            if (pred()) return true;
        }
        return false;
    }
    bool anyTrigger() const {
        for (const game::Ball* b : gpc().BallList)
            if (b->isTrigger()) return true;
        return false;
    }
};

TEST_F(Strike, PowerSetsTheCueBallSpeedAlongTheAim) {
    struct Case {
        float power;
        float speed;
    } cases[] = {{1.0f, 40.0f}, {0.5f, 20.0f}, {0.05f, 2.0f}};
    for (const auto& c : cases) {
        reload(); // a fresh table for every case
        aim({1, 0, 0.2f});
        strike(c.power);
        const Vector3 v = cue().body->velocity();
        EXPECT_NEAR(v.length(), c.speed, 1e-3f) << c.power;
        EXPECT_LT(angleBetween(v, {1, 0, 0.2f}), 0.01f) << c.power;
        EXPECT_FALSE(gpc().OnHitCueCollisionName.empty());
    }
}

// A release without power, or on a table that still moves, strikes nothing and changes nothing:
// in particular no ball is left a trigger for the aim guide to look through.
TEST_F(Strike, NoStrikeWithoutPowerOrOnAMovingTable) {
    aimAt(positionOf("1"));
    strike(0.0f);
    EXPECT_EQ(cue().body->speed(), 0.0f);
    EXPECT_FALSE(anyTrigger());

    bodyOf("15").setVelocity({0, 0, 0.3f}); // a ball still rolling, just above rest speed
    gpc().OnStickSliderUp(1.0f);
    EXPECT_EQ(cue().body->speed(), 0.0f);
    EXPECT_FALSE(anyTrigger());

    bodyOf("15").setVelocity({0, 0, 0.15f}); // at rest by the table's measure
    gpc().OnStickSliderUp(1.0f);
    EXPECT_NEAR(cue().body->speed(), 40.0f, 1e-3f);
}

// The object ball leaves along the line the aim guide showed and drops in the aimed pocket.
TEST_F(Strike, StraightShotPotsTheObjectBallInTheAimedPocket) {
    struct Case {
        const char* pocket;
        Vector3 fromPocket; // where the object ball sits, seen from the pocket
        float cueBehind;    // distance of the cue ball behind the object ball
        float power;
    } cases[] = {
        {"Goal_TopRight", {-3.0f, 0, -2.0f}, 3.0f, 0.5f},
        {"Goal_BottomMiddle", {0.8f, 0, 3.5f}, 2.5f, 0.4f},
        {"Goal_BottomLeft", {5.0f, 0, 2.5f}, 4.0f, 0.7f},
        {"Goal_TopLeft", {2.0f, 0, -4.0f}, 2.0f, 0.3f},
    };
    for (const auto& c : cases) {
        reload();
        clearTableExcept({6});
        const Vector3 g = pocket(c.pocket);
        const Vector3 o = g + c.fromPocket;
        const Vector3 line = (g - o).normalized();
        const Vector3 cuePos = o - line * c.cueBehind;
        place("6", o.x, o.z);
        place("CueBall", cuePos.x, cuePos.z);
        aimAt(o);
        frames(1);
        strike(c.power);
        const Vector3 predicted = gpc().onSickSliderUpCueBallToOtherBallDir;
        EXPECT_LT(angleBetween(predicted, line), 0.5f) << c.pocket;

        game::Ball& b = ball(6);
        ASSERT_TRUE(stepUntil([&] { return b.body->speed() > 0.5f; }, 2.0)) << c.pocket;
        EXPECT_LT(angleBetween(b.body->velocity(), predicted), 0.2f)
            << c.pocket << " heading " << headingDeg(b.body->velocity());
        EXPECT_FALSE(cue().IsBallCollisionChecked); // groups open: no first-ball rule yet

        ASSERT_TRUE(runUntil([&] { return b.IsBallPoted; }, 5.0)) << c.pocket;
        ASSERT_NE(b.AfterPotTarget1Obj, nullptr);
        EXPECT_EQ(b.AfterPotTarget1Obj->parent()->name(), c.pocket);
        EXPECT_FALSE(cue().IsCueBallPoted) << c.pocket;
    }
}

// A cushion sends a ball off at its angle of incidence with the speed it hit with, flat.
TEST_F(Strike, CushionReboundKeepsSpeedAndAngle) {
    struct Case {
        const char* ball;
        float inDeg; // heading, degrees from +z (towards the long cushion at z = 3.55)
        float speed;
    } cases[] = {{"CueBall", 30, 12}, {"CueBall", -50, 25}, {"4", 0, 8},
                 {"4", 40, 30},       {"4", -65, 3},        {"CueBall", 10, 0.9f}};
    for (const auto& c : cases) {
        reload();
        clearTableExcept({4});
        place("4", 2.5f, -4.0f);
        place("CueBall", -2.5f, -4.0f); // both out of the way of the other
        engine::Rigidbody& body = bodyOf(c.ball);
        const float r = c.inDeg * engine::mathf::kDeg2Rad;
        const Vector3 in{std::sin(r), 0, std::cos(r)};
        // Start just short of the cushion so drag hardly matters.
        const Vector3 start = Vector3{c.inDeg >= 0 ? -4.0f : 4.0f, 6.0f, 3.3f} - in * 0.3f;
        place(c.ball, start.x, start.z);
        body.setVelocity(in * c.speed);
        gpc().isAnyBallHitBorder = false;
        Vector3 before = body.velocity();
        ASSERT_TRUE(stepUntil(
            [&] {
                if (body.velocity().z >= 0) before = body.velocity();
                return body.velocity().z < 0;
            },
            3.0))
            << c.ball << " " << c.inDeg;
        const Vector3 after = body.velocity();
        EXPECT_NEAR(after.length(), before.length(), 0.01f * before.length() + 1e-3f)
            << c.ball << " " << c.inDeg;
        EXPECT_EQ(after.y, 0.0f);
        // The mirror of the direction the ball arrived with (the engine's own approach handling
        // may already have bent it by a degree or two in the step before the touch).
        EXPECT_LT(angleBetween(after, {before.x, 0, -before.z}), 0.2f) << c.ball << " " << c.inDeg;
        EXPECT_LT(angleBetween(before, in), 4.0f) << c.ball << " " << c.inDeg;
        EXPECT_TRUE(gpc().isAnyBallHitBorder);
    }
}

// Aimed at a cushion, every object ball becomes a trigger: the cue ball runs through any ball in
// its way (here one moved onto its path after the strike) and all turn solid again the moment it
// reaches the cushion.
TEST_F(Strike, AimAtCushionPassesThroughBallsUntilTheCushion) {
    clearTableExcept({4, 5});
    place("CueBall", -5.2f, -3.0f);
    place("4", -3.0f, -1.0f);
    place("5", -3.0f, 1.0f);
    aim({0, 0, 1});
    frames(1);
    cue().ClearColliderListOfCue();
    strike(0.5f);
    const std::string met = gpc().OnHitCueCollisionName;
    EXPECT_NE(met.find("Cushion"), std::string::npos) << met;
    EXPECT_TRUE(ball(4).isTrigger());
    EXPECT_TRUE(ball(5).isTrigger());
    place("4", -5.2f, 0.0f); // now right in the cue ball's way

    ASSERT_TRUE(stepUntil([&] { return !cue().CueBallColliderObjs.empty(); }, 2.0));
    EXPECT_TRUE(cue().CueBallColliderObjs.front()->tagContains("border"))
        << cue().CueBallColliderObjs.front()->name();
    EXPECT_GT(cue().transform().position().z, 3.0f);
    EXPECT_EQ(ball(4).body->speed(), 0.0f); // passed through
    EXPECT_EQ(positionOf("4"), (Vector3{-5.2f, 6.0f, 0.0f}));
    EXPECT_FALSE(ball(4).isTrigger());
    EXPECT_FALSE(ball(5).isTrigger());
    // Coming back off the cushion the cue ball meets ball 4 for real.
    EXPECT_TRUE(runUntil([&] { return ball(4).body->speed() > 0.5f; }, 2.0));
}

// The first contact ignores the cue ball's own path: the object ball takes 0.7 of the impact
// speed along the aimed line, the cue ball runs along the tangent, or with a chosen spin at
// exactly twice the chosen direction.
TEST_F(Strike, FirstContactSplitsTheSpeedsAsAimed) {
    struct Case {
        float cutOffset; // sideways offset of the object ball from the aim line
        bool spin;
    } cases[] = {{0.3f, false}, {-0.2f, false}, {0.0f, false}, {0.25f, true}};
    for (const auto& c : cases) {
        reload();
        clearTableExcept({10});
        place("CueBall", -4.0f, -1.0f);
        place("10", 0.0f, -1.0f + c.cutOffset);
        aim({1, 0, 0});
        frames(1);
        if (c.spin) {
            gpc().IsCueAdjusterActive = true;
            gpc().AfterCueAdjustCueDir = {-1.2f, 0, 0.9f};
        }
        strike(0.4f);
        const Vector3 u = gpc().onSickSliderUpCueBallToOtherBallDir;
        Vector3 cueBefore{};
        ASSERT_TRUE(stepUntil(
            [&] {
                if (ball(10).body->speed() == 0.0f) cueBefore = cue().body->velocity();
                return ball(10).body->speed() > 0.0f;
            },
            2.0));
        const Vector3 obj = ball(10).body->velocity();
        const Vector3 cv = cue().body->velocity();
        EXPECT_LT(angleBetween(obj, u), 0.1f);
        if (c.spin) {
            EXPECT_NEAR(cv.x, -2.4f, 0.02f);
            EXPECT_NEAR(cv.z, 1.8f, 0.02f);
            EXPECT_FALSE(gpc().IsCueAdjusterActive);
        } else {
            EXPECT_NEAR(Vector3::dot(cv.normalized(), u.normalized()), 0.0f, 0.02f); // along the tangent
            EXPECT_LT(cv.length(), 0.71f * cueBefore.length());
        }
        EXPECT_LT(obj.length(), 0.71f * cueBefore.length() + 0.1f);
        EXPECT_GT(obj.length(), 0.6f * cueBefore.length());
    }
}

// A spin chosen for a shot in which the cue ball meets no ball stays for a later shot.
TEST_F(Strike, UnusedSpinStaysChosen) {
    clearTableExcept({});
    aim({0, 0, 1});
    frames(1);
    gpc().IsCueAdjusterActive = true;
    gpc().AfterCueAdjustCueDir = {1, 0, 0};
    strike(0.3f);
    ASSERT_GE(runUntilRest(15.0), 0.0);
    EXPECT_TRUE(gpc().IsCueAdjusterActive);
}

// The cue ball's first ball contact settles for 0.1 s: until then an object ball it touches does
// not push it, afterwards it does.
TEST_F(Strike, ObjectBallsPushTheCueBallOnlyAfterTheFirstHitSettled) {
    clearTableExcept({10, 11});
    place("CueBall", -4.0f, -1.0f);
    place("10", 0.0f, -1.0f);
    aim({1, 0, 0});
    frames(1);
    strike(0.4f);
    ASSERT_TRUE(stepUntil([&] { return !cue().CueBallColliderObjs.empty(); }, 2.0));
    const double hit = now();
    EXPECT_FALSE(cue().IsFirstTargetHited);
    ASSERT_TRUE(stepUntil([&] { return cue().IsFirstTargetHited; }, 0.5));
    EXPECT_NEAR(now() - hit, 0.1, 1.5 / 60.0);

    struct Case {
        bool settled;
        bool pushed;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        cue().IsFirstTargetHited = c.settled;
        cue().body->setVelocity({});
        place("11", 2.0f, 2.0f);
        engine::GameObject* cueObj = find("CueBall");
        const engine::ContactPoint cp{{2.0f, 6.0f, 1.75f}, {0, 0, 1}, 0}; // from the cue ball (at z 1.5)
        engine::Collision col;
        col.collider = cueObj->getComponent<engine::Collider>();
        col.gameObject = cueObj;
        col.rigidbody = cue().body;
        col.relativeVelocity = {0, 0, -5.0f};
        col.contacts = std::span<const engine::ContactPoint>(&cp, 1);
        game::Constant::Inst->ballToBallForceFactor = 0.55f;
        ball(11).onCollisionEnter(col);
        const Vector3 v = cue().body->velocity();
        if (c.pushed)
            EXPECT_LT(Vector3::distance(v, {0, 0, -2.75f}), 1e-4f) << v;
        else
            EXPECT_EQ(v, Vector3::zero());
    }
}

// Contact sounds play only with the sound setting on; a cushion hit is as loud as the ball is fast.
TEST_F(Strike, ContactSoundsFollowTheSoundSetting) {
    for (bool soundOn : {false, true}) {
        reload();
        auto* audio =
            app().scenes().persistentScene().createObject("Audio")->addComponent<game::AudioManager>();
        audio->SoundOn = soundOn;
        clearTableExcept({4});
        place("4", -4.0f, 2.8f);
        bodyOf("4").setVelocity({0, 0, 4.0f});
        ASSERT_TRUE(stepUntil([&] { return bodyOf("4").velocity().z < 0; }, 1.0));
        const auto& cushionSound = *ball(4).audioSources.at(2);
        EXPECT_EQ(cushionSound.isPlaying(), soundOn);
        if (soundOn) {
            // (|vx| + |vy| + |vz|) / 8 of the velocity the engine's bounce left (half the impact speed).
            EXPECT_NEAR(cushionSound.volume(), 0.5f * 4.0f / 8.0f, 0.03f);
        }
        EXPECT_FALSE(ball(4).audioSources.at(0)->isPlaying());
        engine::GameObject::destroy(&audio->gameObject());
        frames(1);
    }
}

using gametest::RecordingTransport;

// In a match against another player the shooter's strike is reported to the backend with its
// direction and force; the watcher's device reports nothing.
TEST_F(Strike, CashStrikeIsReportedByTheShooterOnly) {
    std::vector<platform::Json> sent;
    RecordingTransport::sent = &sent;
    game::SocketHandler::TransportFactory = [] { return std::make_unique<RecordingTransport>(); };
    for (bool shooter : {true, false}) {
        sent.clear();
        engine::GameObject* managers = app().scenes().persistentScene().createObject("Managers");
        managers->addComponent<game::TabrixController>();
        managers->addComponent<game::TabrixRoomManager>()->isServer = shooter;
        managers->addComponent<game::SocketEventManager>();
        managers->addComponent<game::SocketHandler>();
        reload();
        aim({1, 0, 0});
        strike(0.5f);
        ASSERT_NEAR(cue().body->speed(), 20.0f, 1e-3f);
        std::vector<platform::Json> shots;
        for (const auto& j : sent)
            if (j.value("en", "") == "TAKESHORT") shots.push_back(j);
        if (!shooter) {
            EXPECT_TRUE(shots.empty());
        } else {
            ASSERT_EQ(shots.size(), 1u);
            const auto& d = shots.front()["data"];
            EXPECT_NEAR(d["shortdirectionX"].get<float>(), 1.0f, 1e-4f);
            EXPECT_NEAR(d["shortdirectionZ"].get<float>(), 0.0f, 1e-4f);
            EXPECT_NEAR(d["shortForce"].get<float>(), 20.0f, 1e-3f);
        }
        engine::GameObject::destroy(managers);
        frames(1);
    }
    game::SocketHandler::TransportFactory = nullptr;
    RecordingTransport::sent = nullptr;
}

} // namespace
} // namespace pooltest
