// Two headless clients play an online match through the dev services while one of them loses its
// room connection or its backend socket, is paused, or is killed: the match comes back to one
// table both agree on and ends in one result, with the chips settled once. When the dev services
// themselves restart, the table is gone for both: both say so, and the fees come back once.
#include "SimProcess.h"

#include <set>
#include <vector>

namespace simtest {
namespace {

using nlohmann::json;

struct FaultCase {
    const char* name;
    const char* args;
    /// The faulted client comes back to the table (not so when it is killed).
    bool rejoins;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class MatchRejoin : public ::testing::TestWithParam<FaultCase> {};

TEST_P(MatchRejoin, TheMatchComesBackToOneTableAndEndsInOneResult) {
    const FaultCase& c = GetParam();
    const SimRun r = runSim(std::string("match --game 8ball --games 1 --speed 4 ") + c.args);
    EXPECT_EQ(r.code, 0) << r.out << r.toolErr();
    json fault, result, summary;
    int resumes = 0, reconnecting = 0, faults = 0;
    std::vector<json> rejoins;
    for (const json& l : r.lines()) {
        if (l.value("event", "") == "fault") {
            fault = l;
            ++faults;
        }
        if (l.value("event", "") == "reconnecting") ++reconnecting;
        if (l.contains("rejoined")) {
            ++resumes;
            EXPECT_TRUE(l["agree"].get<bool>()) << "both sides resume from the same table: " << l;
            rejoins.push_back(l);
        }
        if (l.contains("shot") && !l.contains("event")) {
            EXPECT_TRUE(l["agree"].get<bool>()) << l;
        }
        if (l.contains("winner")) result = l;
        if (l.contains("summary")) summary = l["summary"];
    }
    ASSERT_TRUE(fault.is_object()) << "the fault never came: " << r.out;
    // Both away at once (a fault of either role can strike both): both say they rejoined.
    for (const json& l : rejoins)
        EXPECT_EQ(l["rejoined"], faults == 2 ? json("both") : fault["client"]) << l;
    ASSERT_TRUE(result.is_object()) << r.out << r.toolErr();
    EXPECT_TRUE(result["agree"].get<bool>()) << result;
    EXPECT_TRUE(summary["agree"].get<bool>());
    const std::string faulted = fault["client"];
    const std::string other = faulted == "A" ? "B" : "A";
    const std::string winner = result["winner"];
    const json& w = result["chips"][winner];
    // The dev tier of fee 100 pays 180: the winner ends up 80 up, once.
    EXPECT_DOUBLE_EQ(w[1].get<double>() - w[0].get<double>(), 80.0);
    if (c.rejoins) {
        EXPECT_EQ(resumes, 1);
        EXPECT_GE(reconnecting, 1);
        const std::string loser = winner == "A" ? "B" : "A";
        EXPECT_EQ(result["results"][loser], "lost");
        const json& l = result["chips"][loser];
        EXPECT_DOUBLE_EQ(l[1].get<double>() - l[0].get<double>(), -100.0);
    } else {
        EXPECT_EQ(resumes, 0);
        EXPECT_EQ(winner, other) << "the one left wins by the other's absence";
        EXPECT_EQ(result["results"][faulted], "left");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MatchRejoin,
    ::testing::Values(
        FaultCase{"WatcherRoomDroppedMidShot", "--seed 4 --fault watcher-room-drop@3", true},
        FaultCase{"ShooterRoomDroppedBetweenStrikeAndRest", "--seed 4 --fault shooter-room-drop@2", true},
        FaultCase{"AppPausedFor20Seconds", "--seed 4 --fault watcher-pause@3:20", true},
        FaultCase{"ClientKilled", "--seed 4 --keep-time 3000 --fault shooter-kill@2", false},
        FaultCase{"BackendSocketDroppedMidMatch", "--seed 4 --fault shooter-socket-drop@2", true},
        // Mostly both: the shooter paused mid-shot, then the watcher mid-replay. Then the shooter's
        // clock runs out while both wait to be told the table: it resumes on its own rejoin reply
        // and passes the turn.
        FaultCase{"EitherOrBothAppsPaused", "--seed 2 --fault any-pause@2:5", true}),
    [](const ::testing::TestParamInfo<FaultCase>& i) { return std::string(i.param.name); });

TEST(MatchRestart, ServicesRestartedMidMatchEndBothClientsWithoutAResultAndRefundTheFeesOnce) {
    const SimRun r = runSim(
        "match --game 8ball --games 1 --speed 4 --seed 4 --keep-time 3000 --fault services-restart@2:3");
    EXPECT_EQ(r.code, 0) << r.out << r.toolErr();
    std::vector<std::string> services;
    std::set<std::string> reconnecting, timedOut;
    json game, accounts, summary;
    for (const json& l : r.lines()) {
        if (l.contains("services")) services.push_back(l["services"]);
        const std::string ev = l.value("event", "");
        if (ev == "reconnecting") reconnecting.insert(l.value("client", ""));
        if (ev == "rejoinTimedOut") timedOut.insert(l.value("client", ""));
        if (ev == "rejoined" || ev == "resumed") ADD_FAILURE() << "no table to go back to: " << l;
        if (l.contains("winner")) game = l;
        if (l.contains("accounts")) accounts = l;
        if (l.contains("summary")) summary = l["summary"];
    }
    EXPECT_EQ(services, (std::vector<std::string>{"killed", "restarted"})) << r.out;
    const std::set<std::string> both{"A", "B"};
    EXPECT_EQ(reconnecting, both) << r.out;
    EXPECT_EQ(timedOut, both) << "each client shows the time-out message: " << r.out;
    ASSERT_TRUE(game.is_object()) << r.out << r.toolErr();
    EXPECT_EQ(game["winner"], "");
    EXPECT_EQ(game["results"], (json{{"A", "timeout"}, {"B", "timeout"}}));
    EXPECT_TRUE(game["agree"].get<bool>());
    ASSERT_TRUE(accounts.is_object()) << r.out;
    EXPECT_TRUE(accounts["tableClosed"].get<bool>());
    for (const char* who : {"A", "B"}) {
        SCOPED_TRACE(who);
        const json& chips = game["chips"][who];
        const json& acc = accounts["accounts"][who];
        // The fee was held at the time-out; the closed table handed it back, once, with no prize.
        EXPECT_DOUBLE_EQ(chips[0].get<double>() - chips[1].get<double>(), 100.0);
        EXPECT_DOUBLE_EQ(acc["after"].get<double>(), chips[0].get<double>());
    }
    EXPECT_TRUE(summary["agree"].get<bool>());
}

} // namespace
} // namespace simtest
