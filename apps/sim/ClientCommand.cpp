/*
 * Turns the words of the client command into options, runs one OnlineClient with them and returns
 * its exit code. Parsing is one pass over the words, followed by checks that need the whole
 * command line. The client reports through a callback that writes one JSON object per line to the
 * given stream; a ClientError becomes a last error line and exit code 2.
 */
#include "ClientCommand.h"

#include "OnlineClient.h"
#include "SimArgs.h"

#include <random>

namespace sim {

const char* const kClientUsage =
    "  client --bot --base-url URL [--name NAME] [--game 8ball|9ball] [--boot AMOUNT]\n"
    "         [--games N | --forever] [--seed N] [--buffer N] [--speed X] [--fault ROLE-KIND@SHOT[:S]]\n"
    "      Signs in as a new player of the dev backend at URL (started with --debug-otp), takes a\n"
    "      table and plays online matches with the practice bot's shots, in real time. One JSON line\n"
    "      per event (signedIn, seated, matchStart, shot, ...) and one result line per game. --buffer:\n"
    "      snapshots the watcher holds back before playing a shot (default 10); --speed: game seconds\n"
    "      per wall second (default 1). --fault: when this client is the watcher (mid-replay) or the\n"
    "      shooter (struck, not at rest) of shot SHOT, its room connection drops (room-drop), its\n"
    "      backend socket closes (socket-drop), the app is paused S seconds (pause, default 20) or the\n"
    "      process ends (kill); ROLE is watcher, shooter or any. Lines reconnecting, rejoined, resumed.\n"
    "      services-restart@SHOT[:S]: only the fault line, on which the match runner restarts the dev\n"
    "      services. A rejoin that times out ends the game: {\"result\": \"timeout\", \"reason\": \"rejoin\n"
    "      timed out\"}.\n";

namespace {

ClientOptions parse(const std::vector<std::string>& args) {
    ClientOptions o;
    // Drawn before the options are read, so that --seed replaces it.
    o.seed = std::random_device{}();
    // games records that --games was given, for the check against --forever after the loop, so the
    // two conflict in either order.
    bool bot = false, games = false;
    SimArgs a(args);
    while (!a.done()) {
        const std::string opt = a.option();
        if (opt == "--bot") {
            bot = true;
        } else if (opt == "--base-url") {
            o.baseUrl = a.value(opt);
        } else if (opt == "--name") {
            o.name = a.value(opt);
        } else if (opt == "--game") {
            o.game = a.game(opt);
        } else if (opt == "--boot") {
            // 1e9 is below the largest 32-bit int, so a number within the limits survives the
            // cast.
            o.boot = static_cast<int>(a.number(opt, 1, 1e9));
        } else if (opt == "--games") {
            o.games = static_cast<int>(a.number(opt, 1, 100000));
            games = true;
        } else if (opt == "--forever") {
            o.forever = true;
        } else if (opt == "--seed") {
            // The upper limit is the largest 32-bit unsigned value, which a double holds exactly.
            o.seed = static_cast<std::uint32_t>(a.number(opt, 0, 4294967295.0));
        } else if (opt == "--buffer") {
            o.buffer = static_cast<int>(a.number(opt, 1, 100));
        } else if (opt == "--speed") {
            o.speed = a.number(opt, 0.25, 16);
        } else if (opt == "--fault") {
            std::string why;
            o.fault = FaultPlan::parse(a.value(opt), why);
            // parse leaves its reason in why when it returns none.
            if (!o.fault) throw UsageError{why};
        } else {
            throw UsageError{"unknown option " + opt + " for client"};
        }
    }
    if (!bot) throw UsageError{"client needs --bot (a headless client has no other player)"};
    if (o.baseUrl.empty()) throw UsageError{"client needs --base-url URL"};
    if (games && o.forever) throw UsageError{"client takes --games N or --forever, not both"};
    return o;
}

} // namespace

int runClientCommand(const std::vector<std::string>& args, std::ostream& out) {
    // Outside the try: a UsageError from parse passes to the caller, and only a ClientError is
    // turned into an event here.
    const ClientOptions o = parse(args);
    auto emit = [&out](const nlohmann::ordered_json& line) {
        // The keys keep their insertion order, invalid UTF-8 is replaced instead of throwing, and
        // the flush makes each line readable at once.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        out.flush();
    };
    try {
        OnlineClient client(o, emit);
        return client.run();
    } catch (const ClientError& e) {
        emit({{"event", "error"}, {"message", e.message}});
        return 2;
    }
}

} // namespace sim
