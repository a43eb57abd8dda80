// The scenario tool: file checking, the shot driven through the shot controls, the report lines.
#include "SimProcess.h"

#include <cmath>
#include <fstream>

namespace simtest {
namespace {

using nlohmann::json;

// Takes the scenario as text, so a test can build it inline. The file is gone again when this
// returns; only the captured output remains.
SimRun runScenarioText(const std::string& text) {
    const auto path = tempPath("scenario.json");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the tool opens it.
    std::ofstream(path) << text;
    // runSim hands the line to a shell, hence the quotes around the path.
    SimRun r = runSim("scenario '" + path.string() + "'");
    std::filesystem::remove(path);
    return r;
}

TEST(ScenarioFile, BadFilesNameTheProblemOnOneLineAndSimulateNothing) {
    // A valid "shots" member, put into the cases whose fault lies elsewhere, so that the shot
    // cannot be the reason for the refusal.
    const std::string shot = R"("shots": [{"aim": [0, 0], "power": 0.5}])";
    // Each pair is a file's text and a part of the message it must produce. The part names the
    // place as well as the fault, as in "shots[0].power", so a message about the wrong member does
    // not match.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"game": "8ball", "shots": [{"aim": [0, 0], "power": 1.5}]})",
         "shots[0].power: 1.5 is out of range 0..1"},
        {R"({"game": "8ball", "shots": [{"aim": [0, 0], "power": -0.1}]})",
         "shots[0].power: -0.1 is out of range 0..1"},
        {R"({"game": "8ball", "shots": [{"aim": [0, 0], "power": "hard"}]})",
         "shots[0].power: expected a number, got a string"},
        {R"({"game": "8ball", "shots": [{"aim": [0, 0]}]})", "shots[0]: missing \"power\""},
        {R"({"game": "8ball", "shots": [{"aim": [0, 0], "power": 0.5, "pwr": 1}]})",
         "shots[0]: unknown key \"pwr\""},
        {R"({"game": "8ball", "speed": 3, )" + shot + "}", "unknown key \"speed\""},
        {R"({"game": "snooker", )" + shot + "}", "game: unknown game \"snooker\""},
        {R"({)" + shot + "}", "missing \"game\""},
        {R"({"game": "8ball"})", "missing \"shots\""},
        {R"({"game": "8ball", "balls": {"16": [0, 0]}, )" + shot + "}", "balls: unknown ball \"16\""},
        {R"({"game": "9ball", "balls": {"12": [0, 0]}, )" + shot + "}",
         "unknown ball \"12\" (nine-ball plays"},
        {R"({"game": "8ball", "balls": {"CueBall": [0, 0]}, )" + shot + "}", "unknown ball \"CueBall\""},
        {R"({"game": "8ball", "removed": ["3", "x"], )" + shot + "}", "removed[1]: unknown ball \"x\""},
        {R"({"game": "8ball", "removed": ["3", "3"], )" + shot + "}",
         "removed[1]: ball \"3\" is removed twice"},
        {R"({"game": "8ball", "removed": ["8"], )" + shot + "}", "removed[0]: the 8 decides the game"},
        {R"({"game": "8ball", "balls": {"3": [0, 0]}, "removed": ["3"], )" + shot + "}",
         "both placed in \"balls\" and removed"},
        {R"({"game": "8ball", "cueBall": [9.2, 0], )" + shot + "}",
         "cueBall: point [9.2, 0] is off the table"},
        {R"({"game": "8ball", "cueBall": [0, -5.31], )" + shot + "}",
         "cueBall: point [0, -5.31] is off the table"},
        {R"({"game": "8ball", "shots": [{"aim": [-8.5, 0], "power": 0.5}]})",
         "shots[0].aim: point [-8.5, 0] is off the table"},
        {R"({"game": "8ball", "shots": [{"aim": [0, 0], "power": 0.5, "place": [0, 4]}]})",
         "shots[0].place: point [0, 4] is off the table"},
        {R"({"game": "8ball", "cueBall": [0], )" + shot + "}", "cueBall: expected a table point [x, z]"},
        {R"({"game": "8ball", "cueBall": ["a", 0], )" + shot + "}",
         "cueBall[0]: expected a number, got a string"},
        {R"({"game": "8ball", "shots": [{"aim": [0, 0], "power": 0.5, "spin": [0.9, 0.9]}]})",
         "outside the marker's range"},
        {R"({"game": "8ball", "seed": -1, )" + shot + "}", "seed: expected a whole number"},
        {R"({"game": "8ball", "seed": 1.5, )" + shot + "}", "seed: expected a whole number"},
        {R"({"game": "9ball", "decided": true, )" + shot + "}", "decided: groups exist in eight-ball only"},
        {R"({"game": "8ball", "decided": "yes", )" + shot + "}", "decided: expected true or false"},
        {R"({"game": "8ball", "power": 1, "power": 2, )" + shot + "}", "duplicate key \"power\""},
        {R"([1, 2])", "expected an object at the top"},
        {"{\"game\": \"8ball\",\n \"shots\": [,]}", "not valid JSON (line 2, column"},
        // Checked against the table before the first frame of play.
        {R"({"game": "8ball", "balls": {"3": [4.85, -1.1]}, )" + shot + "}",
         "\"1\" at [4.85, -1] and \"3\" at [4.85, -1.1] overlap"},
        {R"({"game": "8ball", "cueBall": [2, 0], "balls": {"3": [2.3, 0]}, )" + shot + "}",
         "\"CueBall\" at [2, 0] and \"3\" at [2.3, 0] overlap"},
        {R"({"game": "8ball", "cueBall": [-8.43, -5.3], )" + shot + "}",
         "lies over the pocket mouth Goal_BottomLeft"},
        {R"({"game": "8ball", "shots": [{"aim": [0, 0], "power": 0.5, "place": [0.3, 3.3]}]})",
         "shots[0].place: point [0.3, 3.3] lies over the pocket mouth Goal_TopMiddle"},
        // Outside input at its worst: a number past double, nesting that would overflow the stack
        // while the message is written, a key of 5 MB (the line shows its start only).
        {R"({"game": "8ball", "shots": [{"aim": [0.3, 1.5], "power": 1e400}]})",
         "number out of range at line 1, column 58"},
        {R"({"game": "8ball", "cueBall": )" + std::string(100000, '[') + std::string(100000, ']') + ", " +
             shot + "}",
         "nested deeper than 32 levels at line 1, column 61"},
        {R"({"game": "8ball", ")" + std::string(5'000'000, 'k') + R"(": 1, )" + shot + "}",
         "unknown key \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...\""},
        {R"({"game": "8ball", "cueBall": [[[[[[1]]]]]], )" + shot + "}",
         "cueBall: expected a table point [x, z], got [[[[[[1]]]]]]"},
    };
    for (const auto& [text, message] : cases) {
        // Some cases are very long, one with a key of 5,000,000 characters, so the trace shows the
        // first 200 only.
        SCOPED_TRACE(text.substr(0, 200));
        const SimRun r = runScenarioText(text);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.empty()) << r.out;
        // The loader's "[error]" and "[info]" lines are left out first, otherwise they would count
        // as extra lines below. toolErr ends each kept line with a newline, so one newline means
        // one line.
        const std::string err = r.toolErr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(message), std::string::npos) << err.substr(0, 400);
        // The message may quote the input but must shorten it: the 5 MB key has to fit into a line
        // of under 300 characters together with the file name.
        EXPECT_LT(err.size(), 300u);
    }
    // A file past the size limit, and a device that never ends, are refused without reading on.
    const auto big = tempPath("big.json");
    // The padding alone is 9 * 1024 * 1024 = 9,437,184 bytes against a limit of 8,388,608. It is
    // plain white space, so size is the reason for the refusal, not the syntax.
    std::ofstream(big) << R"({"game": "8ball", )" << std::string(9 * 1024 * 1024, ' ') << R"("shots": []})";
    // Reading /dev/zero to its end would never return, so this case also shows that the tool stops
    // by itself.
    for (const std::string& file : {big.string(), std::string("/dev/zero")}) {
        const SimRun r = runSim("scenario '" + file + "'");
        EXPECT_EQ(r.code, 2);
        // The whole text is compared here, so a second line or another wording fails too.
        EXPECT_EQ(r.toolErr(), "tabrix-sim: " + file + ": larger than 8 MiB\n");
    }
    std::filesystem::remove(big);
    const SimRun missing = runSim("scenario /nonexistent/file.json");
    // A file that cannot be read gives the same exit code as a file with bad contents.
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.toolErr().find("/nonexistent/file.json: cannot be read"), std::string::npos)
        << missing.err;
    // Without a file name the command line itself is at fault; the code is again 2.
    const SimRun usage = runSim("scenario");
    EXPECT_EQ(usage.code, 2);
    EXPECT_NE(usage.err.find("scenario wants exactly one FILE.json"), std::string::npos) << usage.err;
}

TEST(ScenarioTool, StraightPotFollowsTheAimGuide) {
    const SimRun r = runSim("scenario '" + scenarioFile("straight_pot.json") + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = r.lines();
    // One line for the single shot and one for the result.
    ASSERT_EQ(lines.size(), 2u) << r.out;
    const json& s = lines[0];
    EXPECT_EQ(s["shot"], 1);
    EXPECT_TRUE(s["struck"].get<bool>());
    // The guide met the 11 with the ghost ball one ball width short of it, on the aim line.
    EXPECT_EQ(s["guide"]["met"], "11");
    // The ghost is given as [x, z], the position of the cue ball's centre at the moment of
    // contact.
    EXPECT_NEAR(s["guide"]["ghost"][0].get<double>(), 0.335, 1e-3);
    EXPECT_NEAR(s["guide"]["ghost"][1].get<double>(), 1.0, 1e-3);
    EXPECT_EQ(s["firstContact"], "11");
    EXPECT_EQ(s["potted"], json::array({"11"}));
    // The next two checks rule out a pot that cost the cue ball or began on the wrong ball.
    EXPECT_FALSE(s["cuePotted"].get<bool>());
    EXPECT_FALSE(s["wrongBall"].get<bool>());
    EXPECT_FALSE(s["balls"].contains("11"));
    EXPECT_TRUE(s["balls"].contains("CueBall"));
    // Eight-ball starts with 16 balls, the cue ball included; with the 11 gone, 15 are left.
    EXPECT_EQ(s["balls"].size(), 15u);
    for (const char* key : {"ballInHand", "turnCount", "groups", "footer"})
        EXPECT_TRUE(s.contains(key)) << key;
    // Only the keys are required, since a group nobody has yet is printed as null.
    EXPECT_TRUE(s["groups"].contains("solid") && s["groups"].contains("stripes"));
    // One pot does not decide the match, so when the file has no more shots the result is neither
    // won nor lost.
    EXPECT_EQ(lines[1]["result"], "unfinished");
    EXPECT_EQ(lines[1]["shots"], 1);
    EXPECT_EQ(lines[1]["seed"], 7);
}

TEST(ScenarioTool, AimingAtAPointTurnsTheStickThroughIt) {
    // Cuts at three angles: the ghost ball lies on the line from the cue ball through the aim
    // point, touching the 3, and the 3 is the first ball the cue ball meets.
    const double cx = -4.0, cz = -1.0, bx = 2.0, bz = -1.0;
    // The offset moves the aim point sideways from the centre of the 3. All three stay below the
    // contact distance of 0.5, so the ball is still hit: at -0.35 the line passes about 0.349 from
    // its centre.
    for (double dz : {0.0, 0.2, -0.35}) {
        SCOPED_TRACE(dz);
        const double ax = bx, az = bz + dz;
        std::ostringstream f;
        f << R"({"game": "8ball", "seed": 1, "cueBall": [)" << cx << ", " << cz << R"(], "balls": {"3": [)"
          << bx << ", " << bz << R"(]}, "shots": [{"aim": [)" << ax << ", " << az << R"(], "power": 0.2}]})";
        const SimRun r = runScenarioText(f.str());
        ASSERT_EQ(r.code, 0) << r.err;
        const auto lines = r.lines();
        // The lines are indexed next, so an empty output has to end the test here.
        ASSERT_GE(lines.size(), 1u);
        const json& s = lines[0];
        EXPECT_EQ(s["guide"]["met"], "3");
        const double gx = s["guide"]["ghost"][0].get<double>(), gz = s["guide"]["ghost"][1].get<double>();
        // The cross product divided by the length of the aim line is the distance of the ghost
        // from that line. For dz = 0 the ghost should be at (1.5, -1), which gives 6 * 0 - 0 * 5.5
        // = 0. The sign only tells the side, and EXPECT_NEAR bounds both.
        const double cross = (ax - cx) * (gz - cz) - (az - cz) * (gx - cx);
        EXPECT_NEAR(cross / std::hypot(ax - cx, az - cz), 0.0, 2e-3) << gx << ", " << gz;
        // The centres of two touching balls are 0.5 apart, so this places the ghost exactly at
        // contact.
        EXPECT_NEAR(std::hypot(gx - bx, gz - bz), 0.5, 2e-3);
        // The guide is a forecast; this compares it with the ball that was really met in play.
        EXPECT_EQ(s["firstContact"], "3");
    }
}

TEST(ScenarioTool, SpinSendsTheCueBallTheMarkersWayAfterTheHit) {
    // A full hit straight up the table into the top middle pocket; the marker to the left sends
    // the cue ball towards -x after the contact, to the right towards +x.
    auto cueXAfter = [](const std::string& spin) {
        // Only the spin differs between the two calls. The cue ball and the 11 share x = 0.335, so
        // the aim gives no sideways push and the change in x after the hit can be put down to the
        // marker.
        const SimRun r = runScenarioText(
            R"({"game": "8ball", "seed": 2, "cueBall": [0.335, -2.5], "balls": {"11": [0.335, 1.5]},
            "shots": [{"aim": [0.335, 1.5], "power": 0.3)" +
            spin + "}]}");
        EXPECT_EQ(r.code, 0) << r.err;
        const auto lines = r.lines();
        // Guards lines[0] below. The 0.0 satisfies neither check at the end, which want less than
        // -0.665 and more than 1.335, so a run without output cannot pass.
        if (lines.empty()) return 0.0;
        // The pot confirms a full hit; a thin one would throw the cue ball sideways without any
        // spin.
        EXPECT_EQ(lines[0]["potted"], json::array({"11"}));
        return lines[0]["balls"]["CueBall"][0].get<double>();
    };
    EXPECT_LT(cueXAfter(R"(, "spin": [-1, 0])"), 0.335 - 1.0);
    EXPECT_GT(cueXAfter(R"(, "spin": [1, 0])"), 0.335 + 1.0);
}

TEST(ScenarioTool, ASeedReplaysTheMatchExactly) {
    const std::string text =
        R"({"game": "8ball", "seed": 11, "shots": [{"aim": [4.85, -1.0], "power": 0.7}]})";
    // Each call starts a new process with its own temporary file, so the seed and the text are all
    // that the two runs have in common.
    const SimRun a = runScenarioText(text), b = runScenarioText(text);
    ASSERT_EQ(a.code, 0) << a.err;
    // The raw text is compared, not the parsed values, so the order of lines and keys and every
    // printed digit must agree as well.
    EXPECT_EQ(a.out, b.out);
}

} // namespace
} // namespace simtest
