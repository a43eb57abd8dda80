// Two headless clients play one online match of each game through the dev services, in fast
// time: every shot seen alike on both sides, one winner, the fee taken from both at seating and
// the prize paid to the winner once.
#include "SimProcess.h"

namespace simtest {
namespace {

using nlohmann::json;

TEST(OnlineMatch, TwoClientsPlayAGameOfEachToOneResultAndAgreeAtEveryShot) {
    for (const char* game : {"8ball", "9ball"}) {
        SCOPED_TRACE(game);
        const SimRun r = runSim(std::string("match --game ") + game + " --seed 21 --games 1 --speed 8");
        EXPECT_EQ(r.code, 0) << r.toolErr();
        int shots = 0;
        // Both stay null until their line comes. A later line would replace an earlier one, which
        // is enough here as each run plays one game.
        json result, summary;
        for (const json& l : r.lines()) {
            if (l.contains("summary")) {
                summary = l["summary"];
            } else if (l.contains("shot")) {
                // The count goes up before the comparison, so shot numbers must run 1, 2, 3
                // without a gap or a repeat.
                EXPECT_EQ(l["shot"], ++shots);
                EXPECT_TRUE(l["agree"].get<bool>()) << l;
                EXPECT_TRUE(l["next"] == "A" || l["next"] == "B") << l;
                EXPECT_GT(l["bytes"].get<int>(), 0) << "the shot was streamed: " << l;
            } else if (l.contains("winner")) {
                result = l;
            }
        }
        // Stops here when no line named a winner, since the lookups by key below need an object.
        ASSERT_TRUE(result.is_object()) << r.out << r.toolErr();
        EXPECT_GT(shots, 0);
        EXPECT_EQ(result["shots"], shots);
        EXPECT_TRUE(result["agree"].get<bool>());
        // loser is worked out from winner, so winner has to be declared first.
        const std::string winner = result["winner"], loser = winner == "A" ? "B" : "A";
        EXPECT_EQ(result["results"][winner], "won");
        EXPECT_EQ(result["results"][loser], "lost");
        // The dev tier of fee 100 pays 180: the loser is down the fee, the winner up the rest.
        const json& w = result["chips"][winner];
        const json& l = result["chips"][loser];
        // Each chips entry holds the balance before the game at 0 and after it at 1. From 1000
        // each, the loser ends at 900 and the winner at 1000 - 100 + 180 = 1080.
        EXPECT_DOUBLE_EQ(l[1].get<double>() - l[0].get<double>(), -100.0);
        EXPECT_DOUBLE_EQ(w[1].get<double>() - w[0].get<double>(), 80.0);
        EXPECT_TRUE(summary["agree"].get<bool>());
    }
}

TEST(OnlineMatch, TheCommandLinesAreChecked) {
    // A fault is written as a name, an @ and a number, then for some faults a colon and seconds.
    // The same words can refuse different slips: watcher-room-drop@3:20 gives seconds to a fault
    // that takes none, while watcher-pause@3:0 asks for a pause of no length.
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"match", "needs --game"},
        {"match --game snooker", "8ball or 9ball"},
        {"client --base-url http://127.0.0.1:1/api/", "needs --bot"},
        {"client --bot", "needs --base-url"},
        {"client --bot --base-url http://127.0.0.1:1/api/ --games 2 --forever", "not both"},
        {"match --game 8ball --fault watcher-room-drop", "is not"},
        {"match --game 8ball --fault referee-room-drop@3", "is not"},
        {"match --game 8ball --fault watcher-flood@3", "is not"},
        {"match --game 8ball --fault watcher-room-drop@0", "whole number from 1"},
        {"match --game 8ball --fault watcher-room-drop@3:20", "seconds are for a pause"},
        {"match --game 8ball --fault watcher-pause@3:0", "seconds are for a pause"},
        {"match --game 8ball --keep-time 3000 --base-url http://127.0.0.1:1/api/", "--keep-time is for"},
        {"match --game 8ball --fault any-services-restart@2", "is not"},
        {"match --game 8ball --fault services-restart@2:0", "seconds are for a pause or a restart"},
        {"match --game 8ball --fault services-restart@2 --base-url http://127.0.0.1:1/api/",
         "restarts the dev services it starts"},
        {"match --game 8ball --games 2 --fault services-restart@2", "one game"},
        {"client --bot --base-url http://127.0.0.1:1/api/ --fault shooter-kill@x", "whole number from 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const SimRun r = runSim(c.args);
        // Exit code 2 marks a refused command line, and the text tells which rule refused it. With
        // the code alone, a row could pass for the wrong reason.
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace simtest
