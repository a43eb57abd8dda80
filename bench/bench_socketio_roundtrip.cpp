// Request/reply round trips over loopback against the dev server, our Socket.IO client against
// the npm socket.io-client (a Node child that stays connected), interleaved in one run.
//
// The benchmark thread stands in for the app's main thread in two ways, each with a client of its
// own on one shared I/O thread:
// - "main awake": it drains the app's MainThreadQueue again and again, as the frame loop is awake
//   and drains it every frame (here with no frame to wait for), yielding the CPU in between;
// - "main asleep": it sleeps on a condition variable until the I/O thread posts, so every reply
//   also pays for waking it (Node's one thread sleeps until the socket has the reply).
// Rounds come in cycles of one round per client, the order rotating every cycle so that a drift
// in the machine's load falls on all alike. Reports each round's median, p99 and CPU time per
// round trip (the whole process: both threads here, the Node process there), the overall figures,
// the ratios ours/npm from the same run, and this process's resident-memory growth for the first
// connection.
//
// TABRIX_BENCH_ONLY=ours skips the npm client (for strace and perf of our side alone).

#include "DevServerChild.h"

#include "engine/app/MainThreadQueue.h"
#include "platform/net/IoThread.h"
#include "platform/net/SocketIoClient.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using benchnet::DevServer;
using benchnet::kDevServer;
using benchnet::percentile;
using benchnet::rssKb;
constexpr int kCycles = 20;
constexpr int kRoundTrips = 500; // per round
constexpr int kWarmup = 1000;    // per client, before the first round (Node's JIT needs it)

struct Round {
    std::vector<double> samples; // µs each; empty when replies went missing
    double cpuPerTrip = 0;       // µs of CPU time per round trip
};

double processCpuUs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto us = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + t.tv_usec; };
    return us(usage.ru_utime) + us(usage.ru_stime);
}

// The main thread awake, as in the app: it drains the app's queue in a loop.
class AwakeMain {
  public:
    platform::PostFn poster() {
        return [this](std::function<void()> fn) { queue_.post(std::move(fn)); };
    }
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            queue_.drain();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
    }

  private:
    engine::MainThreadQueue queue_;
};

// The main thread asleep until something is posted.
using AsleepMain = benchnet::Queue;

// Our client, connected once and kept open across its rounds.
template <class Main> class OurClient {
  public:
    explicit OurClient(std::shared_ptr<platform::IoThread> io) : client_(main_.poster(), std::move(io)) {
        client_.on("open", [this](const platform::SocketIoClient::Json&) { open_ = true; });
        client_.on("res", [this](const platform::SocketIoClient::Json&) { ++replies_; });
        client_.on("close", [this](const platform::SocketIoClient::Json&) { open_ = false; });
    }
    ~OurClient() {
        client_.markNotConnected();
        client_.close();
        main_.runUntil([&] { return !open_; }, 2000ms); // nothing is posted after "close"
    }
    OurClient(const OurClient&) = delete;
    OurClient& operator=(const OurClient&) = delete;

    bool open(int port) {
        if (!client_.setAddress("ws", "127.0.0.1", port)) return false;
        client_.connect();
        return main_.runUntil([&] { return open_; }, 5000ms);
    }

    // Each sample runs from before the emit until the reply's handler has run on this thread.
    Round run(int count) {
        Round round;
        round.samples.reserve(static_cast<std::size_t>(count));
        const double cpu0 = processCpuUs();
        for (int i = 0; i < count; ++i) {
            const int before = replies_;
            const auto t0 = std::chrono::steady_clock::now();
            client_.emit("req", heartbeat_);
            if (!main_.runUntil([&] { return replies_ > before; }, 5000ms)) return {};
            round.samples.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        round.cpuPerTrip = (processCpuUs() - cpu0) / count;
        return round;
    }

  private:
    Main main_;
    platform::SocketIoClient client_;
    const platform::SocketIoClient::Json heartbeat_ = {{"en", "HB"}};
    bool open_ = false;
    int replies_ = 0;
};

// The npm client as a Node child: one round size a line in, one JSON line of samples out.
class NpmClient {
  public:
    explicit NpmClient(int port) {
        int in[2], out[2];
        if (pipe(in) != 0) return;
        if (pipe(out) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(in[0]);
            close(in[1]);
            close(out[0]);
            close(out[1]);
            const std::string script = kDevServer + "/bench/roundtrip.js";
            const std::string portText = std::to_string(port);
            execlp("node", "node", script.c_str(), "--port", portText.c_str(), "--rounds",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = fdopen(out[0], "r");
        ready_ = readLine() == "ready";
    }
    ~NpmClient() {
        if (toChild_ >= 0) close(toChild_); // the child closes its socket and exits at end of input
        if (fromChild_) fclose(fromChild_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    NpmClient(const NpmClient&) = delete;
    NpmClient& operator=(const NpmClient&) = delete;

    [[nodiscard]] bool ready() const { return ready_; }

    Round run(int count) {
        const std::string line = std::to_string(count) + "\n";
        if (write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
        const auto js = nlohmann::json::parse(readLine(), nullptr, false);
        if (!js.is_object() || !js.contains("samples_us")) return {};
        return {js["samples_us"].get<std::vector<double>>(), js.value("cpu_us", 0.0) / count};
    }

  private:
    std::string readLine() {
        std::string text;
        if (!fromChild_) return text;
        for (int c = fgetc(fromChild_); c != EOF && c != '\n'; c = fgetc(fromChild_))
            text += static_cast<char>(c);
        return text;
    }

    pid_t pid_ = -1;
    int toChild_ = -1;
    FILE* fromChild_ = nullptr;
    bool ready_ = false;
};

struct Side {
    const char* name;
    const char* key; // of the counters
    std::function<Round(int)> run;
    std::vector<double> all;
    std::vector<double> medians; // one a round
    double cpu = 0;              // summed over rounds
};

void BM_SocketIoRoundTrip(benchmark::State& state) {
    DevServer server;
    if (server.port() == 0) {
        state.SkipWithError("dev server did not start (npm ci in devserver/?)");
        return;
    }
    const char* only = std::getenv("TABRIX_BENCH_ONLY");
    const bool withNpm = !(only && std::string(only) == "ours");
    for (auto _ : state) {
        auto io = std::make_shared<platform::IoThread>(); // one for both, as the app shares one
        const long rssBefore = rssKb();
        OurClient<AwakeMain> awake(io);
        if (!awake.open(server.port()) || awake.run(kWarmup).samples.empty()) {
            state.SkipWithError("our client did not open or answer");
            return;
        }
        const long rssAfter = rssKb();
        OurClient<AsleepMain> asleep(io);
        if (!asleep.open(server.port()) || asleep.run(kWarmup).samples.empty()) {
            state.SkipWithError("our client did not open or answer");
            return;
        }
        std::unique_ptr<NpmClient> npm;
        if (withNpm) {
            npm = std::make_unique<NpmClient>(server.port());
            if (!npm->ready() || npm->run(kWarmup).samples.empty()) {
                state.SkipWithError("npm socket.io-client did not connect (npm ci in devserver/?)");
                return;
            }
        }

        std::vector<Side> sides;
        sides.push_back({"ours, main awake", "awake", [&](int n) { return awake.run(n); }, {}, {}, 0});
        sides.push_back({"ours, main asleep", "asleep", [&](int n) { return asleep.run(n); }, {}, {}, 0});
        if (npm) sides.push_back({"socket.io-client", "npm", [&](int n) { return npm->run(n); }, {}, {}, 0});

        std::printf("round trips: %d cycles of one round of %d per client, the order rotating\n"
                    "  round  client              median µs    p99 µs   CPU µs/trip\n",
                    kCycles, kRoundTrips);
        int number = 0;
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            for (std::size_t k = 0; k < sides.size(); ++k) {
                Side& side = sides[(k + static_cast<std::size_t>(cycle)) % sides.size()];
                const Round round = side.run(kRoundTrips);
                if (round.samples.empty()) {
                    state.SkipWithError("replies missing");
                    return;
                }
                std::printf("  %5d  %-18s %10.1f %10.1f %12.1f\n", ++number, side.name,
                            percentile(round.samples, 0.5), percentile(round.samples, 0.99),
                            round.cpuPerTrip);
                side.all.insert(side.all.end(), round.samples.begin(), round.samples.end());
                side.medians.push_back(percentile(round.samples, 0.5));
                side.cpu += round.cpuPerTrip;
            }
        }
        for (const Side& side : sides) {
            const double median = percentile(side.all, 0.5), p99 = percentile(side.all, 0.99);
            std::printf("  all    %-18s %10.1f %10.1f %12.1f\n", side.name, median, p99, side.cpu / kCycles);
            state.counters[std::string(side.key) + "_median_us"] = median;
            state.counters[std::string(side.key) + "_p99_us"] = p99;
            state.counters[std::string(side.key) + "_cpu_us"] = side.cpu / kCycles;
        }
        std::printf("  RSS growth for the first connection: %ld kB\n", rssAfter - rssBefore);
        state.counters["rss_growth_kb"] = static_cast<double>(rssAfter - rssBefore);
        if (!npm) continue;
        const Side& js = sides.back();
        for (std::size_t s = 0; s + 1 < sides.size(); ++s) {
            std::vector<double> byCycle;
            for (int i = 0; i < kCycles; ++i)
                byCycle.push_back(sides[s].medians[i] / js.medians[i]);
            std::sort(byCycle.begin(), byCycle.end());
            const double median = percentile(sides[s].all, 0.5) / percentile(js.all, 0.5);
            const double p99 = percentile(sides[s].all, 0.99) / percentile(js.all, 0.99);
            std::printf("  %s / npm: median %.2f, p99 %.2f; round medians cycle by cycle %.2f to %.2f\n",
                        sides[s].name, median, p99, byCycle.front(), byCycle.back());
            state.counters[std::string(sides[s].key) + "_ratio_median"] = median;
            state.counters[std::string(sides[s].key) + "_ratio_p99"] = p99;
        }
    }
}

BENCHMARK(BM_SocketIoRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
