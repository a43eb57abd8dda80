// Request/reply round trips over loopback against the dev server: our Socket.IO client, then the
// npm socket.io-client doing the same from Node, in the same run. Reports median and p99 of both
// and the resident-memory growth of this process for the connection.

#include "DevServerChild.h"

#include "platform/net/IoThread.h"
#include "platform/net/SocketIoClient.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using benchnet::DevServer;
using benchnet::kDevServer;
using benchnet::percentile;
using benchnet::Queue;
using benchnet::rssKb;
constexpr int kRoundTrips = 10000;
constexpr int kWarmup = 200;
nlohmann::json runNodeClient(int port) {
    const std::string cmd = "node " + kDevServer + "/bench/roundtrip.js --port " + std::to_string(port) +
                            " --count " + std::to_string(kRoundTrips);
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return nullptr;
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, pipe))
        out += buf;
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
            const auto us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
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
        std::printf(
            "round trips: %d each\n  ours:             median %.1f us, p99 %.1f us, RSS growth %ld kB\n",
            kRoundTrips, percentile(samples, 0.5), percentile(samples, 0.99), rssAfter - rssBefore);
        if (js.is_object()) {
            std::printf("  socket.io-client: median %.1f us, p99 %.1f us\n", js.value("median_us", 0.0),
                        js.value("p99_us", 0.0));
        } else {
            std::printf("  socket.io-client: did not run (npm ci in devserver/?)\n");
        }
    }
}

BENCHMARK(BM_SocketIoRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
