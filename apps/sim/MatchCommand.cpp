/*
 * Starts two client processes from this same executable, reads the JSON lines they print and folds
 * the two accounts of a shot, a rejoin or a game into one verdict line. take() files a line under
 * its client's game, epoch and shot, and a merge lambda speaks once both clients have filed the
 * same key, so it does not matter which of them reports first. The poll loop calls take() on a
 * single thread, which lets the lambdas share their counters without locks. The same loop brings
 * the dev services back after a planned restart and watches for a stall. The summary and the exit
 * code are worked out from the counters at the end.
 */
#include "MatchCommand.h"

#include "ChildProcess.h"
#include "FaultPlan.h"
#include "ScenarioFile.h"
#include "SimArgs.h"

#include "platform/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <random>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace sim {

const char* const kMatchUsage =
    "  match --game 8ball|9ball [--seed N] [--games N] [--base-url URL] [--buffer N] [--speed X]\n"
    "        [--fault ROLE-KIND@SHOT[:S]] [--keep-time MS]\n"
    "      Two clients play N online matches against each other through the dev services (started\n"
    "      on a free loopback port unless URL is given). Per shot {\"agree\", \"drift\", ...} with both\n"
    "      views, per game {\"game\", \"winner\", \"results\", \"chips\", \"shots\", \"seconds\", "
    "\"agree\"},\n"
    "      then a summary. Exits 1 on a disagreement, a game without a result or 60 s without progress.\n"
    "      --fault goes to both clients (see client; the one in ROLE at that shot brings it on); after a\n"
    "      rejoin both clients' views of the table are compared once more. --keep-time: the dev\n"
    "      services keep a dropped player MS (then \"WUL\" answers), for a client killed mid-match.\n"
    "      --fault services-restart@SHOT[:S] (one game, own dev services): at that shot the dev\n"
    "      services are killed and started again S seconds later (default 2) on the same port and\n"
    "      database. Their rooms are gone, so both clients must end on \"timeout\" (rejoin timed out),\n"
    "      and once the stranded table has closed every account must hold its chips from before the\n"
    "      game (the fee back once, no prize); {\"accounts\": ...} says so.\n";

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Counted from the last line of either client, so one silent client does not trip it while the
// other still talks.
constexpr auto kStall = std::chrono::seconds(60);
// The index into this array is the client's number throughout: in view, clients, transcripts and
// the result lines.
constexpr std::array<const char*, 2> kNames{"A", "B"};

// Filled by parse(), which also turns down combinations that contradict each other, so the code
// below does not check them again.
struct MatchOptions {
    GameKind game = GameKind::EightBall;
    bool haveGame = false;
    std::uint32_t seed = 0;
    int games = 1;
    // Empty means that the runner starts its own dev services and stops them at the end.
    std::string baseUrl;
    int buffer = 10;
    double speed = 1.0;
    // Handed on word for word to both clients, which decide by their role at the shot whether it
    // is theirs.
    std::string fault;
    std::optional<int> keepTime;
    /// The dev services restarted at a shot (the runner's fault, not a client's).
    std::optional<FaultPlan> restart;
};

// Options may come in any order and a later one replaces an earlier one of the same name. That is
// why the checks between options wait until the loop is over: --base-url may follow --keep-time.
// Bad input leaves as a UsageError, before a process or folder exists.
MatchOptions parse(const std::vector<std::string>& args) {
    MatchOptions o;
    // A run without --seed differs from the last one; --seed overwrites this draw.
    o.seed = std::random_device{}();
    SimArgs a(args);
    while (!a.done()) {
        const std::string opt = a.option();
        if (opt == "--game") {
            o.game = a.game(opt);
            o.haveGame = true;
        } else if (opt == "--seed") {
            // The upper bound is the largest 32-bit unsigned value, which a double holds exactly.
            o.seed = static_cast<std::uint32_t>(a.number(opt, 0, 4294967295.0));
        } else if (opt == "--games") {
            o.games = static_cast<int>(a.number(opt, 1, 10000));
        } else if (opt == "--base-url") {
            o.baseUrl = a.value(opt);
        } else if (opt == "--buffer") {
            o.buffer = static_cast<int>(a.number(opt, 1, 100));
        } else if (opt == "--speed") {
            o.speed = a.number(opt, 0.25, 16);
        } else if (opt == "--fault") {
            o.fault = a.value(opt);
            std::string why;
            // Parsed here just to turn down bad text early; the text itself is what the clients
            // get.
            if (!FaultPlan::parse(o.fault, why)) throw UsageError{why};
        } else if (opt == "--keep-time") {
            o.keepTime = static_cast<int>(a.number(opt, 0, 300000));
        } else {
            throw UsageError{"unknown option " + opt + " for match"};
        }
    }
    if (!o.haveGame) throw UsageError{"match needs --game 8ball|9ball"};
    if (o.keepTime && !o.baseUrl.empty())
        throw UsageError{"--keep-time is for the dev services match starts"};
    std::string why;
    // Text given with --fault has already been parsed once in the loop, so the reason in why is
    // not looked at this time.
    if (const auto f = FaultPlan::parse(o.fault, why); f && f->kind == FaultPlan::Kind::ServicesRestart) {
        // The restart needs the process handle of the services, which exists only when the runner
        // started them.
        if (!o.baseUrl.empty())
            throw UsageError{"--fault services-restart restarts the dev services it starts"};
        // The refund check reads the chips of game 1 alone.
        if (o.games != 1)
            throw UsageError{"--fault services-restart ends the match without a result: one game"};
        o.restart = f;
    }
    return o;
}

// The environment variable takes the place of the path derived from the compiled-in assets folder.
std::string devServerDir() {
    if (const char* d = std::getenv("TABRIX_DEVSERVER_DIR")) return d;
    return std::string(TABRIX_ASSETS_DIR) + "/../devserver";
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i =
        std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(p * v.size())) - (p > 0 ? 1 : 0));
    return v[i];
}

double round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// One GET, waited for: the response, or none when it did not come in time.
std::optional<platform::HttpResponse> getNow(const std::string& url) {
    // Shared with the callback, so that an answer arriving after the time limit still finds a live
    // promise to set.
    auto answer = std::make_shared<std::promise<platform::HttpResponse>>();
    auto got = answer->get_future();
    // The callback runs directly where the client delivers it. Posting it to this thread would not
    // work, as this thread is blocked in wait_for below.
    platform::HttpClient http([](std::function<void()> fn) { fn(); });
    http.get(url, [answer](platform::HttpResponse r) { answer->set_value(std::move(r)); });
    if (got.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return std::nullopt;
    return got.get();
}

// What one client said so far.
struct ClientView {
    // Empty until the client's signedIn line has come.
    std::string uid;
    // Finished games of this client. Its shot lines carry no game number, so results + 1 is taken
    // as the game being played.
    int results = 0;
    std::map<std::tuple<int, int, int>, json> shots; // (game, epoch, shot) -> its line
    std::map<std::pair<int, int>, json> resumes;     // (game, epoch) -> where the rejoin resumed
    // Game number to result line, either the client's own or the one mergeGame() makes up for a
    // killed client.
    std::map<int, json> gameLines;
    // Set by an error line; the poll loop ends on it without waiting for the other client.
    bool failed = false;
    bool killed = false;
};

} // namespace

// The steps depend on their order: services, clients, poll loop, stopping the clients, refund
// check, stopping the services, summary. The lambdas below hold this function's locals by
// reference and must not outlive it.
int runMatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const MatchOptions o = parse(args);
    // The process id keeps the folders of runs at the same time apart. The folder is removed at
    // the end of a run without problems and kept otherwise.
    const auto logs = std::filesystem::temp_directory_path() / ("tabrix-match-" + std::to_string(getpid()));
    std::filesystem::create_directories(logs);

    // Stays null when a base address was given, so every use below tests it first or follows a
    // start.
    std::unique_ptr<ChildProcess> server;
    std::string baseUrl = o.baseUrl, port;
    // A restart keeps the accounts and what the tables hold in a file, as a real backend would.
    const std::string db = o.restart ? (logs / "devserver.sqlite").string() : ":memory:";
    // The dev services on `want` ("0": a free port); false (and a line on err) when they did not start.
    auto startServices = [&](const std::string& want, const std::string& log) {
        std::vector<std::string> cmd{"node",
                                     devServerDir() + "/src/main.js",
                                     "--port",
                                     want,
                                     "--quiet",
                                     "--debug-tickets",
                                     "--debug-otp",
                                     "--db",
                                     db};
        if (o.keepTime) {
            cmd.push_back("--keep-time");
            cmd.push_back(std::to_string(*o.keepTime));
        }
        server = std::make_unique<ChildProcess>(cmd, (logs / log).string());
        const auto line = server->nextLine(std::chrono::seconds(20));
        // The first line has to read "listening on PORT"; the prefix is 13 characters long, so
        // "listening on 41234" yields "41234". On a restart the port must be the one asked for,
        // because the clients still hold the old address.
        if (!line || line->rfind("listening on ", 0) != 0 || (want != "0" && line->substr(13) != want)) {
            err << "tabrix-sim: the dev services did not start (see " << (logs / log).string() << ")\n";
            return false;
        }
        port = line->substr(13);
        return true;
    };
    if (baseUrl.empty()) {
        if (!startServices("0", "devserver.log")) return 1;
        baseUrl = "http://127.0.0.1:" + port + "/api/";
    }

    // The path of the running binary, whatever the working directory or the way it was called.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const char* game = o.game == GameKind::NineBall ? "9ball" : "8ball";
    std::array<std::unique_ptr<ChildProcess>, 2> clients;
    for (int i = 0; i < 2; ++i) {
        // The clients get different seeds, N and N + 7919, so that they do not draw the same
        // numbers. The sum is unsigned and wraps: 4294967295 gives the second client 7918.
        std::vector<std::string> cmd{self,
                                     "client",
                                     "--bot",
                                     "--base-url",
                                     baseUrl,
                                     "--name",
                                     kNames[i],
                                     "--game",
                                     game,
                                     "--seed",
                                     std::to_string(o.seed + 7919u * i),
                                     "--games",
                                     std::to_string(o.games),
                                     "--buffer",
                                     std::to_string(o.buffer),
                                     "--speed",
                                     std::to_string(o.speed)};
        if (!o.fault.empty()) {
            cmd.push_back("--fault");
            cmd.push_back(o.fault);
        }
        clients[i] = std::make_unique<ChildProcess>(
            cmd, (logs / (std::string("client-") + kNames[i] + ".log")).string());
    }

    std::array<ClientView, 2> view;
    // Turns a player id into "A" or "B". An id neither client has signed in with is passed through
    // as it is. The test for an empty id keeps it from matching a client whose own uid is still
    // empty.
    auto nameOf = [&](const std::string& uid) -> std::string {
        for (int i = 0; i < 2; ++i)
            if (!uid.empty() && view[i].uid == uid) return kNames[i];
        return uid;
    };
    bool allAgree = true;
    int problems = 0;
    // Holds false once a shot or rejoin of the game disagreed; a game with no entry counts as
    // agreeing.
    std::map<int, bool> gameAgree;
    std::map<int, int> gameShots;
    std::vector<double> seconds, lags, drifts, bytes;
    int shotsSeen = 0, ownPots = 0;
    int gamesDone = 0;
    // The services restart: when they come back, and whether they did.
    std::optional<std::chrono::steady_clock::time_point> restartAt;
    bool restarted = false, restartFailed = false;

    // Called for each shot line, and returns early until both clients have told of the same game,
    // epoch and shot. A shot that just one client reported therefore enters none of the totals.
    auto mergeShot = [&](int g, int e, int n) {
        const auto a = view[0].shots.find({g, e, n});
        const auto b = view[1].shots.find({g, e, n});
        if (a == view[0].shots.end() || b == view[1].shots.end()) return;
        const json& sa = a->second;
        const json& sb = b->second;
        // When the first line is not the shooter's, the second is taken to be. Two lines with the
        // same role are caught by the role test in agree.
        const json& shooter = sa.value("role", "") == "shooter" ? sa : sb;
        // Compares addresses, to pick whichever line was not chosen as the shooter's.
        const json& watcher = &shooter == &sa ? sb : sa;
        // The table hash, the pots and the next player have to match exactly. Drift is reported
        // but does not decide agreement.
        const bool agree = shooter.value("role", "") == "shooter" && watcher.value("role", "") == "watcher" &&
                           shooter["table"] == watcher["table"] && shooter["pots"] == watcher["pots"] &&
                           shooter["next"] == watcher["next"];
        ordered_json line;
        line["game"] = g;
        // Epoch 0 is the stretch before any rejoin and is left out of the line.
        if (e) line["rejoin"] = e;
        line["shot"] = n;
        line["shooter"] = nameOf(shooter.value("shooter", ""));
        line["potted"] = shooter.value("potted", json::array());
        line["turn"] = shooter.value("turn", "");
        line["next"] = nameOf(shooter.value("next", ""));
        line["agree"] = agree;
        line["drift"] = watcher.value("drift", 0.0);
        // Wall milliseconds between the two rests, in game seconds.
        const double lag = (watcher.value("restAt", 0.0) - shooter.value("restAt", 0.0)) * o.speed;
        // restAt is -1 when the shooter's rest was not seen; such a shot gets no lag and stays out
        // of the percentiles. As an example, rests 400 ms apart at speed 2 give 800, printed as
        // 0.8.
        if (shooter.value("restAt", -1.0) > 0) {
            line["lag"] = round3(lag / 1000.0);
            lags.push_back(lag / 1000.0);
        }
        line["bytes"] = shooter.value("bytes", 0);
        line["ownPotsMatched"] = watcher.value("ownPotsMatched", false);
        line["table"] = shooter.value("table", "");
        if (!agree) {
            line["watcherTable"] = watcher.value("table", "");
            line["pots"] = {shooter.value("pots", json::array()), watcher.value("pots", json::array())};
            line["nextSeen"] = {nameOf(shooter.value("next", "")), nameOf(watcher.value("next", ""))};
        }
        out << line.dump() << "\n";
        out.flush();
        drifts.push_back(watcher.value("drift", 0.0));
        bytes.push_back(shooter.value("bytes", 0.0));
        ++shotsSeen;
        if (watcher.value("ownPotsMatched", false)) ++ownPots;
        // Nothing sets this back to true, so one bad shot marks the whole game.
        if (!agree) gameAgree[g] = false;
        gameShots[g] += 1;
    };

    // One client rejoined, the other shared the table with it: both say where the match stands.
    auto mergeResume = [&](int g, int e) {
        const auto a = view[0].resumes.find({g, e});
        const auto b = view[1].resumes.find({g, e});
        if (a == view[0].resumes.end() || b == view[1].resumes.end()) return;
        const json& ra = a->second;
        const json& rb = b->second;
        // One rejoined and one stayed, or both came back at once.
        const bool both = ra.value("event", "") == "rejoined" && rb.value("event", "") == "rejoined";
        // The lines filed here are either "rejoined" or "resumed", so two different events mean
        // one of each. Two "resumed" lines fail, as nobody would have come back.
        const bool roles = ra.value("event", "") != rb.value("event", "") || both;
        const bool agree =
            roles && ra["table"] == rb["table"] && ra["pots"] == rb["pots"] && ra["next"] == rb["next"];
        ordered_json line;
        line["game"] = g;
        line["rejoin"] = e;
        line["rejoined"] = both ? "both" : ra.value("event", "") == "rejoined" ? "A" : "B";
        line["next"] = nameOf(ra.value("next", ""));
        line["agree"] = agree;
        line["table"] = ra.value("table", "");
        if (!agree) line["tables"] = {ra.value("table", ""), rb.value("table", "")};
        out << line.dump() << "\n";
        out.flush();
        if (!agree) gameAgree[g] = false;
    };

    // Closes a game once both result lines are present. It agrees when the clients name one
    // winner, or both lost the table to the restart, and no shot or rejoin of the game disagreed.
    auto mergeGame = [&](int g) {
        auto a = view[0].gameLines.find(g);
        auto b = view[1].gameLines.find(g);
        // A killed client says nothing more: the one left must have won by its absence.
        for (int i = 0; i < 2; ++i) {
            const auto& other = view[1 - i].gameLines;
            // The made-up line copies the winner from the client that is left, so the comparison
            // of winners holds and the decision rests on byAbsence. It can be made only after the
            // other client's result has come.
            if (view[i].killed && !view[i].gameLines.count(g) && other.count(g))
                (i == 0 ? a : b) = view[i]
                                       .gameLines
                                       .emplace(g, json{{"result", "left"},
                                                        {"reason", "killed"},
                                                        {"winner", other.at(g).value("winner", "")}})
                                       .first;
        }
        if (a == view[0].gameLines.end() || b == view[1].gameLines.end()) return;
        const json& ra = a->second;
        const json& rb = b->second;
        const std::string ca = ra.value("result", ""), cb = rb.value("result", "");
        // "left" is the result given above to a killed client; the other must claim its win for
        // exactly that reason.
        auto byAbsence = [](const json& winner, const std::string& other) {
            return other == "left" && winner.value("result", "") == "won" &&
                   winner.value("reason", "") == "opponent left";
        };
        const bool decided = (ca == "won" && cb == "lost") || (ca == "lost" && cb == "won") ||
                             byAbsence(ra, cb) || byAbsence(rb, ca);
        const bool sameWinner = ra.value("winner", "") == rb.value("winner", "");
        // After the services restart the table is gone for both: neither may claim a result.
        auto lostTable = [](const json& r) {
            return r.value("result", "") == "timeout" && r.value("reason", "") == FaultPlan::kRejoinTimedOut;
        };
        // Counts only after a restart really happened. The same pair of time-outs in an ordinary
        // match is a disagreement.
        const bool stranded = restarted && lostTable(ra) && lostTable(rb);
        const bool agree =
            ((decided && sameWinner) || stranded) && gameAgree.try_emplace(g, true).first->second;
        ordered_json line;
        line["game"] = g;
        line["winner"] = decided ? (ca == "won" ? "A" : "B") : "";
        line["results"] = {{"A", ca}, {"B", cb}};
        line["chips"] = {{"A", ra.value("chips", json::array())}, {"B", rb.value("chips", json::array())}};
        // Indexing creates a zero for a game in which no shot was matched.
        line["shots"] = gameShots[g];
        line["seconds"] = std::max(ra.value("seconds", 0.0), rb.value("seconds", 0.0));
        line["agree"] = agree;
        out << line.dump() << "\n";
        out.flush();
        seconds.push_back(line["seconds"].get<double>());
        if (!agree) {
            allAgree = false;
            ++problems;
        }
        // A game in disagreement is counted as well, so missing below stands for games that lack a
        // result line.
        ++gamesDone;
    };

    std::array<std::ofstream, 2> transcripts{std::ofstream(logs / "client-A.jsonl"),
                                             std::ofstream(logs / "client-B.jsonl")};
    // Files one line of client i. Lines must come in the order the client printed them, because
    // the game number is derived from the results so far: after two results, a shot belongs to
    // game 3.
    auto take = [&](int i, const std::string& text) {
        transcripts[i] << text << "\n";
        // Parsed without exceptions; text that is not a JSON object stays in the transcript and is
        // otherwise passed over.
        const json line = json::parse(text, nullptr, false);
        if (!line.is_object()) return;
        ClientView& v = view[i];
        const std::string ev = line.value("event", "");
        if (ev == "signedIn") v.uid = line.value("uid", "");
        if (ev == "error") {
            err << "tabrix-sim: client " << kNames[i] << ": " << line.value("message", "") << "\n";
            v.failed = true;
        }
        if (ev == "shot") {
            const int g = v.results + 1, e = line.value("epoch", 0);
            v.shots[{g, e, line.value("n", 0)}] = line;
            mergeShot(g, e, line.value("n", 0));
        }
        if (ev == "rejoined" || ev == "resumed") {
            const int g = v.results + 1, e = line.value("epoch", 0);
            v.resumes[{g, e}] = line;
            mergeResume(g, e);
        }
        // These lines go straight to the output with the client's name in front, as they have no
        // counterpart to be matched with.
        if (ev == "fault" || ev == "reconnecting" || ev == "rejoinTimedOut") {
            ordered_json note{{"client", kNames[i]}};
            for (auto& [k, val] : line.items())
                note[k] = val;
            out << note.dump() << "\n";
            out.flush();
            // The process prints no result after this, so mergeGame() has to know.
            if (ev == "fault" && line.value("kind", "") == "kill") v.killed = true;
            // The first client at the shot brings the restart on both: the dev services die now.
            if (ev == "fault" && line.value("kind", "") == "services-restart" && o.restart && server &&
                !restartAt && !restarted) {
                server->crash();
                // Only the time is noted here. The poll loop does the start, so the clients' lines
                // are still read while the services are down.
                restartAt = std::chrono::steady_clock::now() +
                            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(o.restart->seconds));
                out << ordered_json{{"services", "killed"}, {"down", o.restart->seconds}}.dump() << "\n";
                out.flush();
            }
        }
        // Result lines have no event field and are known by this key. The count goes up first, so
        // the line is filed under the game that its shots were filed under.
        if (line.contains("result")) {
            const int g = ++v.results;
            v.gameLines[g] = line;
            mergeGame(g);
        }
    };

    // After the restart: once the stranded table has closed, every account holds what it had before
    // the game (the fee back once, no prize), as the database says.
    auto checkRefunds = [&] {
        const std::string debug = "http://127.0.0.1:" + port + "/debug/";
        // In milliseconds, and only an upper limit, since the loop stops once the list of tables
        // is empty. --keep-time 2000 gives 7000 + 15000, so 22 s; without the option it is 140 s.
        const int keep = o.keepTime ? *o.keepTime + 5000 : 125000;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(keep + 15000);
        bool closed = false;
        while (!closed && std::chrono::steady_clock::now() < until) {
            const auto r = getNow(debug + "tables");
            // A failed request or unreadable body counts as not closed yet and is tried again.
            closed = r && r->status == 200 && json::parse(r->body, nullptr, false) == json::array();
            if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        // When the table never closed the outcome is already false, but the accounts are still
        // read and printed.
        bool ok = closed;
        ordered_json accounts;
        for (int i = 0; i < 2; ++i) {
            const auto r = getNow(debug + "account?id=" + view[i].uid);
            const json acc = r && r->status == 200 ? json::parse(r->body, nullptr, false) : json();
            // The pair from the client's result line: chips before the game, then chips at the
            // result.
            const json chips = view[i].gameLines.count(1) ? view[i].gameLines[1].value("chips", json::array())
                                                          : json::array();
            const json now = acc.is_object() ? acc.value("chips", json()) : json();
            // The size test comes first because chips[0] may be read only when the pair is there.
            ok = ok && chips.size() == 2 && now.is_number() && now == chips[0];
            accounts[kNames[i]] = {{"before", chips.size() == 2 ? chips[0] : json()},
                                   {"atResult", chips.size() == 2 ? chips[1] : json()},
                                   {"after", now}};
        }
        out << ordered_json{{"accounts", accounts}, {"tableClosed", closed}, {"refunded", ok}}.dump() << "\n";
        out.flush();
        if (!ok) err << "tabrix-sim: after the restart the accounts do not hold their chips from before\n";
        return ok;
    };

    auto lastProgress = std::chrono::steady_clock::now();
    bool stalled = false;
    while ((clients[0]->fd() >= 0 || clients[1]->fd() >= 0) && gamesDone < o.games) {
        std::vector<pollfd> fds;
        // Maps a place in fds to its client. When A has gone, fds[0] belongs to B.
        std::vector<int> who;
        for (int i = 0; i < 2; ++i)
            if (clients[i]->fd() >= 0) {
                fds.push_back({clients[i]->fd(), POLLIN, 0});
                who.push_back(i);
            }
        // The limit of 1000 ms lets the restart and stall checks below run while both clients are
        // quiet.
        if (poll(fds.data(), fds.size(), 1000) > 0) {
            for (std::size_t k = 0; k < fds.size(); ++k)
                if (fds[k].revents & (POLLIN | POLLHUP | POLLERR))
                    for (const std::string& l : clients[who[k]]->readLines()) {
                        take(who[k], l);
                        lastProgress = std::chrono::steady_clock::now();
                    }
        }
        if (view[0].failed || view[1].failed) break;
        if (restartAt && std::chrono::steady_clock::now() >= *restartAt) {
            // From here on restarted keeps a second fault line from killing the services again.
            restartAt.reset();
            if (!startServices(port, "devserver-restarted.log")) {
                restartFailed = true;
                break;
            }
            restarted = true;
            // Starting the services holds up this loop, and that time must not count as a stall.
            lastProgress = std::chrono::steady_clock::now();
            out << ordered_json{{"services", "restarted"}, {"port", std::stoi(port)}}.dump() << "\n";
            out.flush();
        }
        if (std::chrono::steady_clock::now() - lastProgress > kStall) {
            stalled = true;
            err << "tabrix-sim: no progress for 60 s (client logs in " << logs.string() << ")\n";
            break;
        }
    }
    // The clients stop first and the services last, because checkRefunds() still asks the services
    // for tables and accounts.
    for (auto& c : clients)
        c->stop();
    if (restarted && gamesDone == o.games && !checkRefunds()) ++problems;
    if (server) server->stop();

    const int missing = o.games - gamesDone;
    ordered_json summary;
    summary["games"] = gamesDone;
    summary["agree"] = allAgree && missing == 0 && !stalled && !restartFailed && !problems;
    summary["shots"] = shotsSeen;
    summary["medianSeconds"] = round3(percentile(seconds, 0.5));
    summary["lagP50"] = round3(percentile(lags, 0.5));
    summary["lagP99"] = round3(percentile(lags, 0.99));
    summary["bytesPerShot"] = bytes.empty() ? 0.0 : round3(percentile(bytes, 0.5));
    // Avoids a division by zero when no shot was matched.
    summary["ownPotsShare"] = shotsSeen ? round3(static_cast<double>(ownPots) / shotsSeen) : 0.0;
    // Not rounded to three digits like the others: the clients give six decimals, and 0.0004 would
    // become 0.
    summary["driftP50"] = percentile(drifts, 0.5);
    summary["driftP99"] = percentile(drifts, 0.99);
    summary["buffer"] = o.buffer;
    summary["speed"] = o.speed;
    out << ordered_json{{"summary", summary}}.dump() << "\n";
    out.flush();
    if (missing > 0 || stalled || restartFailed || view[0].failed || view[1].failed || problems) {
        err << "tabrix-sim: client logs in " << logs.string() << "\n";
        return 1;
    }
    std::error_code ec;
    // With the error code, a folder that cannot be removed neither throws nor changes the result.
    std::filesystem::remove_all(logs, ec);
    return 0;
}

} // namespace sim
