/*
 * Runs a batch of bot games one after another and prints a JSON line per shot, then a closing line
 * per game. The arguments become options first; then each game gets a fresh match and a bot, both
 * started from the same seed. In the shot loop the bot plans from the table it reads, the cue ball
 * is put down if the plan asks for it, and the match plays the shot. A shot that fails ends only
 * its own game, while a scene that cannot be set up ends the whole command.
 */
#include "PracticeCommand.h"

#include "PracticeMatch.h"
#include "SimArgs.h"

#include "game/rules/PracticeBot.h"

#include <random>

namespace sim {

const char* const kPracticeUsage =
    "  practice --game 8ball|9ball --bot [--seed N] [--games N] [--max-shots N]\n"
    "      The aiming bot plays whole practice games (N in a row, seeds N, N+1, ...); the same lines\n"
    "      as a scenario, with \"game\" first when several are played. Exits 1 if a game does not finish.\n";

namespace {

struct PracticeOptions {
    GameKind game = GameKind::EightBall;
    bool haveGame = false;
    bool bot = false;
    std::optional<std::uint32_t> seed;
    int games = 1;
    int maxShots = 200;
};

// The required options are checked after the loop, so the arguments may come in any order; a
// repeated option keeps its last value.
PracticeOptions parse(const std::vector<std::string>& args) {
    PracticeOptions o;
    SimArgs a(args);
    while (!a.done()) {
        const std::string opt = a.option();
        if (opt == "--game") {
            o.game = a.game(opt);
            o.haveGame = true;
        } else if (opt == "--bot") {
            o.bot = true;
        } else if (opt == "--seed") {
            // The upper bound is 2^32 - 1, the largest seed the 32-bit type can hold.
            o.seed = static_cast<std::uint32_t>(a.number(opt, 0, 4294967295.0));
        } else if (opt == "--games") {
            o.games = static_cast<int>(a.number(opt, 1, 10000));
        } else if (opt == "--max-shots") {
            o.maxShots = static_cast<int>(a.number(opt, 1, 100000));
        } else {
            throw UsageError{"unknown option " + opt + " for practice"};
        }
    }
    if (!o.haveGame) throw UsageError{"practice needs --game 8ball|9ball"};
    if (!o.bot) throw UsageError{"practice needs --bot (a headless game has no other player)"};
    return o;
}

// After this many shots the eight-ball bot goes for the 8 whatever it may hit: potting it ends
// the game (lost when early), so no game runs on for ever.
constexpr int kEightEndgameAfter = 120;

// ordered_json keeps insertion order, so "game" has to be inserted before the line's own keys are
// copied to stand first.
nlohmann::ordered_json tagged(const nlohmann::ordered_json& line, int game, bool many) {
    if (!many) return line;
    nlohmann::ordered_json j;
    j["game"] = game;
    for (const auto& [k, v] : line.items())
        j[k] = v;
    return j;
}

} // namespace

int runPracticeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const PracticeOptions o = parse(args);
    const std::uint32_t base = o.seed ? *o.seed : std::random_device{}();
    const bool many = o.games > 1;
    int unfinished = 0;
    for (int g = 0; g < o.games; ++g) {
        // Unsigned addition wraps round: with base 4294967295 the second game gets seed 0.
        const std::uint32_t seed = base + static_cast<std::uint32_t>(g);
        nlohmann::ordered_json last;
        // The optional lets construction sit inside the try while the match lives on for the rest
        // of the pass. It is destroyed before the next game's match is built.
        std::optional<PracticeMatch> match;
        try {
            match.emplace(o.game, seed);
        } catch (const SetupError& e) {
            err << "tabrix-sim: " << e.message << "\n";
            return 1;
        }
        game::PracticeBot bot(seed);
        try {
            while (!match->result() && match->shotsPlayed() < o.maxShots) {
                game::BotTable table = game::PracticeBot::readTable();
                // The count is read before the shot is played, so shot 121 is the first one aimed
                // at the 8 alone.
                if (o.game == GameKind::EightBall && match->shotsPlayed() >= kEightEndgameAfter)
                    table.targets = {"8"};
                const game::BotShot plan = bot.plan(table);
                if (plan.place) {
                    // An empty string means the drop was accepted, otherwise it holds the reason.
                    // After a refusal the bot's nearby places are tried in turn until one is
                    // accepted, and the last reason is kept for the error.
                    std::string why = match->driver().placeCueBall({plan.place->x, plan.place->z});
                    if (!why.empty())
                        for (const auto& p : bot.placesAround(table, *plan.place))
                            if ((why = match->driver().placeCueBall({p.x, p.z})).empty()) break;
                    // Thrown before play() is called, so this shot is not counted and the error
                    // carries no line.
                    if (!why.empty()) throw PlayError{"the bot found nowhere to put the cue ball: " + why};
                }
                ScenarioShot shot;
                shot.aim = {plan.aim.x, plan.aim.z};
                shot.power = plan.power;
                auto line = match->play(shot);
                nlohmann::ordered_json bot = {{"kind", plan.kind},
                                              {"target", plan.target},
                                              {"aim", {rounded(plan.aim.x), rounded(plan.aim.z)}},
                                              {"power", rounded(plan.power)}};
                if (plan.place) bot["place"] = {rounded(plan.place->x), rounded(plan.place->z)};
                line["bot"] = bot;
                out << tagged(line, g + 1, many).dump() << "\n";
            }
        } catch (const PlayError& e) {
            // The line exists only when the shot was struck before it failed. It has no "bot"
            // entry, because that is added after play() returns.
            if (e.line) out << tagged(*e.line, g + 1, many).dump() << "\n";
            err << "tabrix-sim: game " << g + 1 << ": " << e.message << "\n";
            last["error"] = e.message;
        }
        nlohmann::ordered_json fin;
        fin["result"] = match->result() ? *match->result() : std::string("unfinished");
        fin["shots"] = match->shotsPlayed();
        fin["seed"] = seed;
        if (match->resultAt()) fin["resultAt"] = rounded(*match->resultAt());
        if (last.contains("error")) fin["error"] = last["error"];
        // Counts games stopped by an error as well as those that used up --max-shots; either makes
        // the exit code 1.
        if (!match->result()) ++unfinished;
        out << tagged(fin, g + 1, many).dump() << "\n";
        out.flush();
    }
    return unfinished ? 1 : 0;
}

} // namespace sim
