// The practice bot's choices: the ghost-ball aim, the pocket, the fallback hit, ball in hand, and
// what it reads from the real table.
#include "game/PoolSceneFixture.h"

#include "engine/scene/GameObject.h"
#include "game/multiplayer/TabrixController.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/PracticeBot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::Vector3;
using game::BotShot;
using game::BotTable;
using game::PracticeBot;

// The six pocket mouths of the "Pool" scene.
const std::vector<Vector3> kPockets = {{-8.83f, 6, -5.7f}, {0.335f, 6, -5.7f}, {9.5f, 6, -5.7f},
                                       {-8.83f, 6, 3.7f},  {0.335f, 6, 3.7f},  {9.5f, 6, 3.7f}};
constexpr int kTopMiddle = 4;

BotTable table(Vector3 cue, std::vector<BotTable::BallOnTable> balls, std::vector<std::string> targets) {
    BotTable t;
    t.cue = cue;
    t.balls = std::move(balls);
    t.targets = std::move(targets);
    t.pockets = kPockets;
    return t;
}

float distXZ(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Distance of p from the line through a and b.
float offLine(Vector3 p, Vector3 a, Vector3 b) {
    const float cross = (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x);
    return std::fabs(cross) / distXZ(a, b);
}

TEST(PracticeBot, AimsAtTheGhostBallOfTheBestPot) {
    // The 11 straight below the top middle pocket, the cue ball straight below it.
    PracticeBot bot(1);
    const BotShot s =
        bot.plan(table({0.335f, 6, -2.5f}, {{"11", {0.335f, 6, 1.5f}}, {"3", {5, 6, -3}}}, {"11", "3"}));
    EXPECT_EQ(s.kind, "pot");
    EXPECT_EQ(s.target, "11");
    EXPECT_EQ(s.pocket, kTopMiddle);
    // The ghost ball: one ball width short of the 11 on the line from the pocket.
    EXPECT_NEAR(s.aim.x, 0.335f, 1e-4f);
    EXPECT_NEAR(s.aim.z, 1.0f, 1e-4f);
    EXPECT_GT(s.power, 0.0f);
    EXPECT_LE(s.power, 0.7f);
    EXPECT_FALSE(s.place.has_value());
}

TEST(PracticeBot, AvoidsBlockedLinesAndFallsBackToALegalHit) {
    const Vector3 cue{0.335f, 6, -2.5f};
    const Vector3 eleven{0.335f, 6, 1.5f};
    // A ball sitting on the 11's line to the pocket: that pot is not tried.
    PracticeBot bot(2);
    const BotShot around = bot.plan(table(cue, {{"11", eleven}, {"12", {0.335f, 6, 2.6f}}}, {"11"}));
    EXPECT_FALSE(around.kind == "pot" && around.pocket == kTopMiddle);

    // The 11 boxed in by balls on every side: no pot is open; the shot is a full hit on the 11.
    std::vector<BotTable::BallOnTable> boxed = {{"11", eleven}};
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4 + 0.2f;
        boxed.push_back(
            {std::to_string(i + 1), {eleven.x + 0.55f * std::cos(a), 6, eleven.z + 0.55f * std::sin(a)}});
    }
    const BotShot safe = bot.plan(table(cue, boxed, {"11"}));
    EXPECT_EQ(safe.kind, "safe");
    EXPECT_EQ(safe.target, "11");
    EXPECT_NEAR(safe.aim.x, eleven.x, 1e-4f);
    EXPECT_NEAR(safe.aim.z, eleven.z, 1e-4f);
}

TEST(PracticeBot, OnlyAimsAtBallsItMayHitFirst) {
    // Many easy pots of other balls; the only legal one is the 5.
    PracticeBot bot(3);
    std::vector<BotTable::BallOnTable> balls = {
        {"5", {-3, 6, -3}}, {"9", {0.335f, 6, 1.5f}}, {"10", {0.335f, 6, -4.5f}}};
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        PracticeBot b(seed);
        EXPECT_EQ(b.plan(table({-1, 6, -1}, balls, {"5"})).target, "5") << seed;
    }
}

TEST(PracticeBot, BallInHandGoesStraightBehindAPot) {
    struct Case {
        const char* what;
        bool breakArea;
    };
    for (const Case c : {Case{"anywhere", false}, Case{"behind the head string", true}}) {
        SCOPED_TRACE(c.what);
        BotTable t = table({0, 6, 0}, {{"3", {-6.5f, 6, 1.0f}}, {"12", {4, 6, -2}}}, {"3", "12"});
        t.ballInHand = true;
        t.breakArea = c.breakArea;
        PracticeBot bot(4);
        const BotShot s = bot.plan(t);
        ASSERT_EQ(s.kind, "pot");
        ASSERT_TRUE(s.place.has_value());
        const Vector3 p = *s.place;
        EXPECT_GE(p.x, PracticeBot::kMinX);
        EXPECT_LE(p.x, c.breakArea ? PracticeBot::kBreakMaxX : PracticeBot::kMaxX);
        EXPECT_GE(p.z, PracticeBot::kMinZ);
        EXPECT_LE(p.z, PracticeBot::kMaxZ);
        // Cue ball, ghost ball and object ball on one line: a straight pot.
        const auto& target = s.target == "3" ? t.balls[0] : t.balls[1];
        EXPECT_LT(offLine(s.aim, p, target.position), 1e-3f);
        EXPECT_NEAR(distXZ(s.aim, target.position), 0.5f, 1e-3f);
        for (const auto& b : t.balls)
            EXPECT_GT(distXZ(p, b.position), 0.5f) << b.name;
    }
}

TEST(PracticeBot, TheBreakGoesHardIntoTheNearestLegalBall) {
    BotTable t = table({-5.2f, 6, -1},
                       {{"1", {4.85f, 6, -1}}, {"2", {5.375f, 6, -1.3f}}, {"9", {5.9f, 6, -1}}}, {"1"});
    t.rackIntact = true;
    t.ballInHand = true;
    t.breakArea = true;
    PracticeBot bot(5);
    const BotShot s = bot.plan(t);
    EXPECT_EQ(s.kind, "break");
    EXPECT_EQ(s.target, "1");
    EXPECT_GE(s.power, 0.5f);
}

TEST(PracticeBot, SameTableAndSeedGiveTheSameShot) {
    // Two pots of nearly the same worth: which one is a draw of the seed, the same every time.
    const BotTable t =
        table({0.335f, 6, -1.0f}, {{"11", {-2.0f, 6, 1.5f}}, {"12", {2.67f, 6, 1.5f}}}, {"11", "12"});
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        PracticeBot a(seed), b(seed);
        for (int i = 0; i < 3; ++i) {
            const BotShot x = a.plan(t), y = b.plan(t);
            EXPECT_EQ(x.target, y.target);
            EXPECT_EQ(x.aim, y.aim);
            EXPECT_EQ(x.power, y.power);
        }
    }
}

TEST(PracticeBot, ATableThatComesBackUnchangedGetsAnotherShot) {
    // The last shot changed nothing (it missed everything, or the cue ball came back to the same
    // spot): the same plan again would loop for ever.
    // Two straight pots, one into each middle pocket.
    const BotTable t =
        table({0.335f, 6, -1.0f}, {{"11", {0.335f, 6, 1.5f}}, {"12", {0.335f, 6, -3.5f}}}, {"11", "12"});
    PracticeBot bot(7);
    const BotShot first = bot.plan(t), again = bot.plan(t);
    EXPECT_EQ(first.kind, "pot");
    EXPECT_EQ(again.kind, "pot");
    EXPECT_TRUE(first.target != again.target || first.pocket != again.pocket || !(first.aim == again.aim));
}

TEST(PracticeBot, PowerGrowsWithTheDistancesAndStaysInRange) {
    EXPECT_LT(PracticeBot::powerFor(1, 1), PracticeBot::powerFor(5, 1));
    EXPECT_LT(PracticeBot::powerFor(1, 1), PracticeBot::powerFor(1, 5));
    EXPECT_GE(PracticeBot::powerFor(0, 0), 0.08f);
    EXPECT_LE(PracticeBot::powerFor(100, 100), 0.7f);
}

class PracticeBotOnTheTable : public pooltest::PoolSceneFixture {};

TEST_F(PracticeBotOnTheTable, ReadsBallsTargetsAndPocketsFromTheMatch) {
    BotTable t = PracticeBot::readTable();
    EXPECT_EQ(t.pockets.size(), 6u);
    EXPECT_EQ(t.balls.size(), 15u);
    EXPECT_TRUE(t.rackIntact);
    // Eight-ball with the groups open: every ball but the 8.
    EXPECT_EQ(t.targets.size(), 14u);
    EXPECT_EQ(std::count(t.targets.begin(), t.targets.end(), "8"), 0);

    // Groups decided, stripes for the player: the stripes only.
    gpc().IsBallDecided = true;
    gpc().stripes = 0;
    gpc().solid = 1;
    t = PracticeBot::readTable();
    EXPECT_EQ(t.targets.size(), 7u);
    for (const auto& name : t.targets)
        EXPECT_GT(std::stoi(name), 8) << name;

    // Nine-ball: only the lowest ball.
    app()
        .scenes()
        .persistentScene()
        .createObject("TableController")
        ->addComponent<game::TabrixController>()
        ->_tabrixSelectionType = game::TabrixSelectionType::NineBallPool;
    reload();
    t = PracticeBot::readTable();
    EXPECT_EQ(t.balls.size(), 9u);
    EXPECT_EQ(t.targets, std::vector<std::string>{"1"});
}

} // namespace
