// One whole practice game played by the bot, as a user runs it: `tabrix-sim practice --bot`, from
// the process start and the scene load to the result line. Each iteration plays the next seed, so
// the figure is an average over different games; the counters say how long those games were, and
// game_s_per_wall_s how much faster than real time they ran (game time at the result line over the
// wall time of the whole process).
// Build tabrix-sim first (it sits beside this program's folder, in apps/).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string simPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path().parent_path() / "apps" / "tabrix-sim").string();
}

struct Played {
    int shots = -1; // -1: the tool failed or the game did not finish
    double gameSeconds = 0;
};

Played playOneGame(const std::string& sim, const char* game, unsigned seed) {
    const std::string cmd =
        "'" + sim + "' practice --bot --game " + game + " --seed " + std::to_string(seed) + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return {};
    std::array<char, 1 << 16> buf{};
    std::string last;
    int lines = 0;
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) {
        last = buf.data();
        ++lines;
    }
    const int rc = ::pclose(p);
    const auto at = last.find("\"resultAt\":");
    if (rc != 0 || last.find("\"result\"") == std::string::npos || at == std::string::npos) return {};
    return {lines - 1, std::strtod(last.c_str() + at + 11, nullptr)};
}

void BM_BotPracticeGame(benchmark::State& state, const char* game) {
    const std::string sim = simPath();
    if (!std::filesystem::exists(sim)) {
        state.SkipWithError(("not built: " + sim).c_str());
        return;
    }
    unsigned seed = 1;
    long shots = 0, games = 0;
    double gameSeconds = 0;
    for (auto _ : state) {
        const Played p = playOneGame(sim, game, seed++);
        if (p.shots < 0) {
            state.SkipWithError("a game did not finish");
            return;
        }
        shots += p.shots;
        gameSeconds += p.gameSeconds;
        ++games;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["shots/game"] =
        benchmark::Counter(static_cast<double>(shots) / static_cast<double>(games));
    state.counters["s/shot"] = benchmark::Counter(static_cast<double>(shots),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK_CAPTURE(BM_BotPracticeGame, eight_ball, "8ball")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_BotPracticeGame, nine_ball, "9ball")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();

BENCHMARK_MAIN();
