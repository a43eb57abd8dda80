// One whole headless online match: `tabrix-sim match --games 1` (dev services, two client
// processes, the practice bot's shots) from start to result. The clients run in real time scaled
// by --speed, so the wall time is mostly the match's own length; the counters say how long the
// games were and what one shot cost on the room connection.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Outcome {
    bool agreed = false;
    int shots = 0;
    double bytesPerShot = 0, lag = 0;
};

Outcome runMatch(const std::string& game, int seed, double speed) {
    const std::string cmd = std::string("'") + TABRIX_SIM_PATH + "' match --game " + game +
                            " --games 1 --seed " + std::to_string(seed) + " --speed " +
                            std::to_string(speed) + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    Outcome o;
    if (!p) return o;
    char buf[65536];
    while (std::fgets(buf, sizeof buf, p.get())) {
        const auto line = nlohmann::json::parse(buf, nullptr, false);
        if (!line.is_object() || !line.contains("summary")) continue;
        const auto& s = line["summary"];
        o.agreed = s.value("agree", false);
        o.shots = s.value("shots", 0);
        o.bytesPerShot = s.value("bytesPerShot", 0.0);
        o.lag = s.value("lagP50", 0.0);
    }
    return o;
}

void BM_OnlineMatch(benchmark::State& state, const char* game) {
    const double speed = static_cast<double>(state.range(0));
    int seed = 1, shots = 0, agreed = 0, games = 0;
    double bytes = 0, lag = 0;
    for (auto _ : state) {
        const Outcome o = runMatch(game, seed++, speed);
        ++games;
        shots += o.shots;
        agreed += o.agreed ? 1 : 0;
        bytes += o.bytesPerShot;
        lag += o.lag;
    }
    state.counters["shots/game"] = static_cast<double>(shots) / games;
    state.counters["agreed_games"] = agreed;
    state.counters["room_bytes/shot"] = bytes / games;
    state.counters["watcher_lag_s"] = lag / games;
}

} // namespace

BENCHMARK_CAPTURE(BM_OnlineMatch, eight_ball, "8ball")->Arg(8)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_OnlineMatch, nine_ball, "9ball")->Arg(8)->Unit(benchmark::kSecond)->Iterations(3);

BENCHMARK_MAIN();
