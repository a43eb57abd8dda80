// The practice bot through the tool: whole games to their end, and the command line.
#include "SimProcess.h"

namespace simtest {
namespace {

using nlohmann::json;

// Fifty games of each in a row, seeds 1 to 50: every one ends won or lost within the shot bound.
TEST(PracticeBotGames, FiftyGamesOfEachFinishWithoutAStall) {
    // The loop tracks one game at a time: shot lines carry the number of the game in progress,
    // then one result line closes it.
    for (const char* game : {"8ball", "9ball"}) {
        SCOPED_TRACE(game);
        const SimRun r =
            runSim(std::string("practice --game ") + game + " --bot --seed 1 --games 50 --max-shots 200");
        EXPECT_EQ(r.code, 0) << r.toolErr();
        // lastGame is the last game closed by a result line, so a shot line must belong to
        // lastGame + 1.
        int finished = 0, lastGame = 0, shotsInGame = 0;
        for (const json& l : r.lines()) {
            ASSERT_TRUE(l.contains("game")) << l;
            const int g = l["game"].get<int>();
            if (l.contains("shot")) {
                EXPECT_EQ(g, lastGame + 1) << "lines of game " << g << " out of order";
                // Shot numbers start again at 1 in each game, because the result line sets
                // shotsInGame back to 0.
                EXPECT_EQ(l["shot"], ++shotsInGame);
                EXPECT_TRUE(l["struck"].get<bool>()) << l;
                continue;
            }
            EXPECT_TRUE(l["result"] == "won" || l["result"] == "lost") << l;
            EXPECT_EQ(l["shots"], shotsInGame);
            EXPECT_LE(l["shots"].get<int>(), 200);
            // Game g plays seed g here only because the run starts at --seed 1.
            EXPECT_EQ(l["seed"], g);
            lastGame = g;
            shotsInGame = 0;
            ++finished;
        }
        // Without this count, output that stopped after game 12, or none at all, would pass the
        // loop above.
        EXPECT_EQ(finished, 50);
    }
}

TEST(PracticeBotGames, OneGamePrintsShotLinesAndAResult) {
    const SimRun r = runSim("practice --game 9ball --bot --seed 3");
    ASSERT_EQ(r.code, 0) << r.toolErr();
    const auto lines = r.lines();
    ASSERT_GE(lines.size(), 2u);
    // The last line is the result, which has no shot fields, so the loop stops one short of it.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const json& s = lines[i];
        // A single game leaves "game" out, while the run of fifty must have it on each line.
        EXPECT_FALSE(s.contains("game"));
        for (const char* key : {"shot", "firstContact", "potted", "cuePotted", "wrongBall", "ballInHand",
                                "turnCount", "groups", "footer", "balls"})
            EXPECT_TRUE(s.contains(key)) << key;
    }
    EXPECT_TRUE(lines.back()["result"] == "won" || lines.back()["result"] == "lost");
    // With 5 lines printed, 4 are shots and the result must say 4.
    EXPECT_EQ(lines.back()["shots"], static_cast<int>(lines.size()) - 1);
}

TEST(PracticeBotGames, BadArguments) {
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"practice --bot", "practice needs --game 8ball|9ball"},
        {"practice --game 8ball", "practice needs --bot"},
        {"practice --game snooker --bot", "--game wants 8ball or 9ball, not \"snooker\""},
        {"practice --game 8ball --bot --games 0", "--games wants a number"},
        {"practice --game 8ball --bot --fast", "unknown option --fast for practice"},
    };
    for (const auto& [args, msg] : bad) {
        SCOPED_TRACE(args);
        const SimRun r = runSim(args);
        EXPECT_EQ(r.code, 2);
        // Nothing on stdout shows that no game was begun before the arguments were refused.
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(msg), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace simtest
