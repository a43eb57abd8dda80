/*
 * Plays the shots of one scenario file in order and prints what came of them. A file that cannot
 * be loaded or set up returns 2 before any shot, a shot that fails returns 1, and the closing line
 * is printed in that case too.
 */
#include "ScenarioCommand.h"

#include "PracticeMatch.h"
#include "ScenarioFile.h"
#include "SimArgs.h"

#include <random>

namespace sim {

const char* const kScenarioUsage =
    "  scenario FILE.json\n"
    "      Plays the file's practice match (set-up and shots) through the shot controls; prints one\n"
    "      JSON line per shot, then {\"result\": \"won\"|\"lost\"|\"unfinished\", \"shots\": n, \"seed\": "
    "s}.\n";

int runScenarioCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // rfind with position 0 is a prefix test, so an option in place of the file name is refused.
    if (args.size() != 1 || args[0].rfind("--", 0) == 0)
        throw UsageError{"scenario wants exactly one FILE.json"};
    Scenario sc;
    try {
        sc = loadScenario(args[0]);
    } catch (const ScenarioError& e) {
        err << "tabrix-sim: " << e.message << "\n";
        return 2;
    }
    // A seed drawn at random is printed in the closing line, so it can be put in the file for a
    // later run.
    const std::uint32_t seed = sc.seed ? *sc.seed : std::random_device{}();
    std::optional<PracticeMatch> match;
    try {
        match.emplace(sc.game, seed);
        match->setUp(sc);
    } catch (const SetupError& e) {
        err << "tabrix-sim: " << args[0] << ": " << e.message << "\n";
        return 2;
    }

    nlohmann::ordered_json failure;
    int code = 0;
    try {
        for (const ScenarioShot& shot : sc.shots) {
            out << match->play(shot).dump() << "\n";
            // Shots left over after the result are not played.
            if (match->result()) break;
        }
    } catch (const PlayError& e) {
        if (e.line) out << e.line->dump() << "\n";
        err << "tabrix-sim: " << args[0] << ": " << e.message << "\n";
        failure["error"] = e.message;
        code = 1;
    }
    nlohmann::ordered_json last;
    // Running out of shots without a result gives "unfinished" but leaves the exit code at 0.
    last["result"] = match->result() ? *match->result() : std::string("unfinished");
    last["shots"] = match->shotsPlayed();
    last["seed"] = seed;
    if (match->resultAt()) last["resultAt"] = rounded(*match->resultAt());
    if (failure.contains("error")) last["error"] = failure["error"];
    out << last.dump() << "\n";
    return code;
}

} // namespace sim
