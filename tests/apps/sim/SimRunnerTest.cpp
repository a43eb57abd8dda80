// Runs the built tabrix-sim binary (build it first: `ninja tabrix-sim`) and reads what it prints.
#include "SimProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using simtest::runSim;
using RunResult = simtest::SimRun;

TEST(SimRunner, RunPrintsEveryBallAndARestingRackStaysPut) {
    RunResult r = runSim("run --seconds 0.5");
    ASSERT_EQ(r.code, 0) << r.err;
    // This command prints one JSON document, so the output is parsed whole rather than line by
    // line.
    auto j = nlohmann::json::parse(r.out);
    EXPECT_NEAR(j["time"].get<double>(), 0.5, 1e-3);
    const auto& balls = j["balls"];
    // The cue ball and the balls 1 to 15.
    ASSERT_EQ(balls.size(), 16u);
    ASSERT_TRUE(balls.contains("CueBall"));
    // Read after half a second of play: a rack whose balls pushed each other apart would have left
    // these positions.
    EXPECT_NEAR(balls["CueBall"]["x"].get<double>(), -5.2, 1e-4);
    EXPECT_NEAR(balls["CueBall"]["speed"].get<double>(), 0.0, 1e-6);
    EXPECT_NEAR(balls["8"]["x"].get<double>(), 5.9, 1e-4);
    EXPECT_NEAR(balls["8"]["z"].get<double>(), -1.0, 1e-4);
    for (int n = 1; n <= 15; ++n)
        EXPECT_NEAR(balls[std::to_string(n)]["speed"].get<double>(), 0.0, 1e-6) << n;
}

TEST(SimRunner, StrikeMovesTheCueBallAlongItsDirection) {
    RunResult r = runSim("run --seconds 0.1 --strike 10 --dir 1,0");
    ASSERT_EQ(r.code, 0) << r.err;
    // auto makes a copy here. A reference would point into the parsed document, which is destroyed
    // at the end of this statement.
    auto cue = nlohmann::json::parse(r.out)["balls"]["CueBall"];
    // The cue ball starts at x = -5.2, so it must be past -4.7. That fits the speed bound: more
    // than 5 for 0.1 s is more than 0.5.
    EXPECT_GT(cue["x"].get<double>(), -5.2 + 0.5);
    EXPECT_NEAR(cue["z"].get<double>(), -1.0, 1e-3);
    EXPECT_GT(cue["speed"].get<double>(), 5.0);
}

TEST(SimRunner, HelpAndBadArguments) {
    RunResult help = runSim("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("run [--bundle pool]"), std::string::npos) << help.out;

    // The empty string runs the tool with no arguments at all.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"", "no command"},
        {"fly", "unknown command \"fly\""},
        {"run --seconds abc", "--seconds wants a number"},
        {"run --seconds -1", "--seconds wants a number"},
        {"run --seconds", "--seconds needs a value"},
        {"run --strike 10", "--strike and --dir go together"},
        {"run --strike 10 --dir 0,0", "--dir must not be 0,0"},
        {"run --strike 10 --dir 1", "--dir wants X,Z"},
        {"run --speed 3", "unknown option --speed"},
        {"run extra", "unexpected argument \"extra\""},
    };
    for (const auto& [args, msg] : bad) {
        SCOPED_TRACE(args);
        RunResult r = runSim(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.empty());
        // This counts the raw stderr, so even a line from the asset loader would fail the case.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(msg), std::string::npos) << r.err;
    }
}

// These command lines are well formed but name something that does not exist, which gives exit
// code 1 instead of the 2 for bad arguments.
TEST(SimRunner, MissingBundleOrSceneFailsCleanly) {
    RunResult r = runSim("run --bundle nothing");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("nothing/bundle.json"), std::string::npos) << r.err;
    r = runSim("run --scene Lobby");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no scene \"Lobby\""), std::string::npos) << r.err;
}

} // namespace
