// The match rules as the scenario tool shows them: each case is a file under scenarios/ played by
// the built tabrix-sim; the checks read its shot lines and result line.
#include "SimProcess.h"

#include <cmath>

namespace simtest {
namespace {

using nlohmann::json;

struct Played {
    std::vector<json> shots;
    json result;
};

Played play(const std::string& file) {
    const SimRun r = runSim("scenario '" + scenarioFile(file) + "'");
    EXPECT_EQ(r.code, 0) << file << ": " << r.toolErr();
    Played p;
    for (json& l : r.lines())
        (l.contains("shot") ? p.shots.push_back(l), p.shots.back() : p.result = l);
    return p;
}

bool contains(const json& list, const std::string& name) {
    for (const auto& v : list)
        if (v == name) return true;
    return false;
}

// Rule messages are not shown in practice: no shot's footer carries one.
void expectNoRuleMessages(const Played& p) {
    for (const json& s : p.shots)
        for (const auto& text : s["footer"])
            for (const char* rule :
                 {"need to hit", "Pot the CueBall", "CueBall In Hand", "Breaking", "8 ball early",
                  "failed to hit", "Failed to hit", "only 8ball", "hit the rail"})
                EXPECT_EQ(text.get<std::string>().find(rule), std::string::npos)
                    << "shot " << s["shot"] << ": " << text;
}

TEST(ScenarioRules, EightBallGroupsComeFromTheFirstPotAfterTheBreak) {
    const Played brk = play("8ball_break_assigns_no_groups.json");
    ASSERT_EQ(brk.shots.size(), 1u);
    const json& b = brk.shots[0];
    ASSERT_FALSE(b["potted"].empty()) << "the break must pot a ball for this case to say anything";
    EXPECT_FALSE(contains(b["potted"], "8"));
    EXPECT_TRUE(b["groups"]["solid"].is_null());
    EXPECT_TRUE(b["groups"]["stripes"].is_null());
    EXPECT_EQ(b["turnCount"], 2) << "the break was turn 1; practice grants the next turn at rest";
    EXPECT_EQ(brk.result["result"], "unfinished");

    // A solid potted on the first shot of a broken rack: the player still gets the stripes.
    const Played later = play("8ball_later_pot_assigns_stripes.json");
    ASSERT_EQ(later.shots.size(), 1u);
    EXPECT_EQ(later.shots[0]["potted"], json::array({"3"}));
    EXPECT_EQ(later.shots[0]["groups"]["stripes"], 0);
    EXPECT_EQ(later.shots[0]["groups"]["solid"], 1);
    expectNoRuleMessages(brk);
    expectNoRuleMessages(later);
}

TEST(ScenarioRules, EightBallOutcomesOfTheEight) {
    // The 8 as the first ball potted in the match comes back to the foot spot; the game goes on.
    const Played first = play("8ball_eight_first_respotted.json");
    ASSERT_EQ(first.shots.size(), 2u);
    EXPECT_EQ(first.shots[0]["potted"], json::array({"8"}));
    ASSERT_TRUE(first.shots[0]["balls"].contains("8"));
    EXPECT_NEAR(first.shots[0]["balls"]["8"][0].get<double>(), 5.9, 1e-3);
    EXPECT_TRUE(first.shots[1]["struck"].get<bool>());
    EXPECT_EQ(first.result["result"], "unfinished");

    struct Case {
        const char* file;
        const char* result;
        double minDelay, maxDelay; // from the rest after the shot to the result
        bool cuePotted;
    };
    const Case cases[] = {
        // Stripes not cleared: the early 8 loses, 2 seconds after the table came to rest.
        {"8ball_eight_early_loses.json", "lost", 1.95, 2.6, false},
        // Groups open after another ball went down: lost at once.
        {"8ball_eight_groups_open_loses.json", "lost", 0.0, 0.5, false},
        // The cue ball followed the 8 in: lost whatever the groups.
        {"8ball_eight_with_cue_ball_loses.json", "lost", 0.0, 0.5, true},
        // All stripes down, then the 8: won.
        {"8ball_group_cleared_then_eight_wins.json", "won", 0.0, 0.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Played p = play(c.file);
        ASSERT_EQ(p.shots.size(), 1u);
        const json& s = p.shots[0];
        EXPECT_TRUE(contains(s["potted"], "8"));
        EXPECT_EQ(s["cuePotted"].get<bool>(), c.cuePotted);
        EXPECT_EQ(p.result["result"], c.result);
        ASSERT_TRUE(p.result.contains("resultAt"));
        const double delay = p.result["resultAt"].get<double>() - s["restAt"].get<double>();
        EXPECT_GE(delay, c.minDelay);
        EXPECT_LE(delay, c.maxDelay);
        expectNoRuleMessages(p);
    }
    const Played won = play("8ball_group_cleared_then_eight_wins.json");
    EXPECT_FALSE(won.shots[0]["wrongBall"].get<bool>())
        << "the 8 is the player's ball once the stripes are down";
}

TEST(ScenarioRules, APottedCueBallComesBackOnItsSpotOrInHand) {
    // Spot free: the new cue ball lies on its spot; ball in hand is offered and used.
    const Played spot = play("8ball_cue_ball_returns_to_spot.json");
    ASSERT_EQ(spot.shots.size(), 2u);
    EXPECT_TRUE(spot.shots[0]["cuePotted"].get<bool>());
    EXPECT_TRUE(spot.shots[0]["ballInHand"].get<bool>());
    ASSERT_TRUE(spot.shots[0]["balls"].contains("CueBall"));
    EXPECT_NEAR(spot.shots[0]["balls"]["CueBall"][0].get<double>(), -5.2, 1e-3);
    EXPECT_NEAR(spot.shots[0]["balls"]["CueBall"][1].get<double>(), -1.0, 1e-3);
    // Spot taken by the 3: the cue ball comes back in hand and must be placed.
    const Played held = play("8ball_cue_ball_returns_in_hand.json");
    ASSERT_EQ(held.shots.size(), 2u);
    EXPECT_TRUE(held.shots[0]["cuePotted"].get<bool>());
    EXPECT_TRUE(held.shots[0]["ballInHand"].get<bool>());
    EXPECT_FALSE(held.shots[0]["balls"].contains("CueBall")) << "held, not on the table";
    for (const Played* p : {&spot, &held}) {
        // Placed at (-3, 2) and rolled gently towards +x.
        const json& cue = p->shots[1]["balls"]["CueBall"];
        EXPECT_GE(cue[0].get<double>(), -3.0);
        EXPECT_LT(cue[0].get<double>(), -1.5);
        EXPECT_NEAR(cue[1].get<double>(), 2.0, 0.05);
        EXPECT_FALSE(p->shots[1]["cuePotted"].get<bool>());
        expectNoRuleMessages(*p);
    }
}

TEST(ScenarioRules, NineBall) {
    // The 2 hit first while the 1 is on the table: foul, ball in hand, and no footer message.
    const Played foul = play("9ball_lowest_ball_foul.json");
    ASSERT_EQ(foul.shots.size(), 1u);
    EXPECT_EQ(foul.shots[0]["firstContact"], "2");
    EXPECT_TRUE(foul.shots[0]["wrongBall"].get<bool>());
    EXPECT_TRUE(foul.shots[0]["ballInHand"].get<bool>());
    expectNoRuleMessages(foul);

    // A legal 9 wins, also on the opening shot and on the break itself.
    for (const char* file : {"9ball_legal_nine_wins.json", "9ball_legal_nine_on_the_break_wins.json"}) {
        SCOPED_TRACE(file);
        const Played p = play(file);
        ASSERT_EQ(p.shots.size(), 1u);
        EXPECT_TRUE(contains(p.shots[0]["potted"], "9"));
        EXPECT_FALSE(p.shots[0]["wrongBall"].get<bool>());
        EXPECT_FALSE(p.shots[0]["cuePotted"].get<bool>());
        EXPECT_EQ(p.result["result"], "won");
    }
    const Played onBreak = play("9ball_legal_nine_on_the_break_wins.json");
    EXPECT_EQ(onBreak.shots[0]["firstContact"], "1");

    // The 9 after a foul (the 1 still on the table) and the 9 with the cue ball come back to the
    // foot spot; nobody wins and the next shot has the cue ball in hand.
    struct Case {
        const char* file;
        bool wrongBall, cuePotted;
    };
    for (const Case& c : {Case{"9ball_nine_after_foul_comes_back.json", true, false},
                          Case{"9ball_nine_with_cue_ball_comes_back.json", false, true}}) {
        SCOPED_TRACE(c.file);
        const Played p = play(c.file);
        ASSERT_EQ(p.shots.size(), 1u);
        const json& s = p.shots[0];
        EXPECT_EQ(s["potted"], json::array({"9"}));
        EXPECT_EQ(s["wrongBall"].get<bool>(), c.wrongBall);
        EXPECT_EQ(s["cuePotted"].get<bool>(), c.cuePotted);
        ASSERT_TRUE(s["balls"].contains("9"));
        EXPECT_NEAR(s["balls"]["9"][0].get<double>(), 5.9, 1e-3);
        EXPECT_TRUE(s["ballInHand"].get<bool>());
        EXPECT_EQ(p.result["result"], "unfinished");
    }
}

} // namespace
} // namespace simtest
