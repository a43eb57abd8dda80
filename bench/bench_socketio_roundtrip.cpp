// Request/reply round trips over loopback against the dev server: our Socket.IO client, then the
// npm socket.io-client doing the same from Node, in the same run. Reports median and p99 of both
// and the resident-memory growth of this process for the connection.

#include "platform/net/IoThread.h"
#include "platform/net/SocketIoClient.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
constexpr int kRoundTrips = 10000;
constexpr int kWarmup = 200;
// The bench programs get the assets folder from the engine library; the dev server sits beside it.
// TABRIX_DEVSERVER_DIR overrides.
const std::string kDevServer = std::getenv("TABRIX_DEVSERVER_DIR") ? std::getenv("TABRIX_DEVSERVER_DIR")
                                                                   : std::string(TABRIX_ASSETS_DIR) + "/../devserver";

// The dev server as a child process; the port comes from its "listening on PORT" line.
class DevServer {
public:
    DevServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string script = kDevServer + "/src/main.js";
            execlp("node", "node", script.c_str(), "--port", "0", "--quiet", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string text;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') text += c;
        close(fds[0]);
        if (text.rfind("listening on ", 0) == 0) port_ = std::stoi(text.substr(13));
    }
    ~DevServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    [[nodiscard]] int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// The main-thread queue of the app, drained by the benchmark thread.
class Queue {
public:
    platform::PostFn poster() {
        return [this](std::function<void()> fn) {
            {
                const std::lock_guard lock(mutex_);
                work_.push_back(std::move(fn));
            }
            ready_.notify_one();
        };
    }
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            std::function<void()> fn;
            {
                std::unique_lock lock(mutex_);
                if (!ready_.wait_until(lock, deadline, [&] { return !work_.empty(); })) return done();
                fn = std::move(work_.front());
                work_.pop_front();
            }
            fn();
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> work_;
};

long rssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

nlohmann::json runNodeClient(int port) {
    const std::string cmd = "node " + kDevServer + "/bench/roundtrip.js --port " + std::to_string(port) + " --count " +
                            std::to_string(kRoundTrips);
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return nullptr;
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
    return nlohmann::json::parse(out, nullptr, false);
}

void BM_SocketIoRoundTrip(benchmark::State& state) {
    DevServer server;
    if (server.port() == 0) {
        state.SkipWithError("dev server did not start (npm ci in devserver/?)");
        return;
    }
    for (auto _ : state) {
        Queue queue;
        const long rssBefore = rssKb();
        auto io = std::make_shared<platform::IoThread>();
        platform::SocketIoClient client(queue.poster(), io);
        bool open = false;
        int replies = 0;
        client.on("open", [&](const platform::SocketIoClient::Json&) { open = true; });
        client.on("res", [&](const platform::SocketIoClient::Json&) { ++replies; });
        if (!client.setAddress("ws", "127.0.0.1", server.port())) {
            state.SkipWithError("address refused");
            return;
        }
        client.connect();
        if (!queue.runUntil([&] { return open; }, 5000ms)) {
            state.SkipWithError("socket did not open");
            return;
        }
        const platform::SocketIoClient::Json hb = {{"en", "HB"}};
        std::vector<double> samples;
        samples.reserve(kRoundTrips);
        for (int i = 0; i < kRoundTrips + kWarmup; ++i) {
            const int before = replies;
            const auto t0 = std::chrono::steady_clock::now();
            client.emit("req", hb);
            if (!queue.runUntil([&] { return replies > before; }, 5000ms)) {
                state.SkipWithError("reply missing");
                return;
            }
            const auto us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            if (i >= kWarmup) samples.push_back(us);
        }
        const long rssAfter = rssKb();
        client.markNotConnected();
        client.close();

        const nlohmann::json js = runNodeClient(server.port());
        state.counters["ours_median_us"] = percentile(samples, 0.5);
        state.counters["ours_p99_us"] = percentile(samples, 0.99);
        state.counters["rss_growth_kb"] = static_cast<double>(rssAfter - rssBefore);
        if (js.is_object()) {
            state.counters["js_median_us"] = js.value("median_us", 0.0);
            state.counters["js_p99_us"] = js.value("p99_us", 0.0);
        }
        std::printf("round trips: %d each\n  ours:             median %.1f us, p99 %.1f us, RSS growth %ld kB\n", kRoundTrips,
                    percentile(samples, 0.5), percentile(samples, 0.99), rssAfter - rssBefore);
        if (js.is_object()) {
            std::printf("  socket.io-client: median %.1f us, p99 %.1f us\n", js.value("median_us", 0.0), js.value("p99_us", 0.0));
        } else {
            std::printf("  socket.io-client: did not run (npm ci in devserver/?)\n");
        }
    }
}

BENCHMARK(BM_SocketIoRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
