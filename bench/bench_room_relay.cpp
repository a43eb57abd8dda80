// Match events through the dev room service over loopback: one client raises the shooter's ball
// snapshot (event 5: position, linear and angular velocity of 16 balls), the other answers with
// an event of its own, and the first times the round trip. Reports median and p99, and this
// client's share of the round trip beside the server's: the CPU time of this process (both
// clients, their I/O thread and the main thread; user time is our code, kernel time its system
// calls, loopback delivery included) and of the dev server (whose threads may overlap ours), each
// against the mean wall time of a round trip.

#include "DevServerChild.h"

#include "platform/net/IoThread.h"
#include "platform/net/RoomClient.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using benchnet::DevServer;
using benchnet::percentile;
using benchnet::Queue;
using platform::RoomValue;
// Only these trips are sampled. With 5000 samples, about 50 lie above the p99, so a single outlier
// does not decide it.
constexpr int kRoundTrips = 5000;
constexpr int kWarmup = 200;

// The callbacks only set flags and counters, which the benchmark polls as the conditions of
// `queue.runUntil`. The fields are plain and unlocked, so the callbacks have to run on the thread
// that evaluates those conditions.
struct Player : platform::RoomListener {
    platform::RoomClient* client = nullptr;
    bool master = false, joined = false, failed = false;
    int events = 0;
    // True for one side only: if both echoed, each answer would raise another without end.
    bool echo = false;
    void connectedToMaster() override { master = true; }
    void joinedRoom(const platform::RoomInfo&) override { joined = true; }
    void joinRandomFailed(const std::string&) override { failed = true; }
    // The event code is ignored, so whatever event arrives counts as the answer. `client` must be
    // set before `echo` is turned on, as it is dereferenced here.
    void event(std::uint8_t, const RoomValue&, int) override {
        ++events;
        if (echo) client->raiseEvent(10);
    }
};

double microseconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec);
}

// CPU time of this process's children (the dev server), in µs.
double childrenCpuUs() {
    // The kernel lists children per thread. The process id is also the main thread's id, so this
    // finds only children forked from the main thread. If the file cannot be read, the loop below
    // does not run and the result is 0.
    std::ifstream children("/proc/self/task/" + std::to_string(getpid()) + "/children");
    double total = 0;
    for (long pid = 0; children >> pid;) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Searching from the end also copes with a name that itself contains a closing bracket.
        const auto name = stat.rfind(')'); // the name may hold spaces
        if (name == std::string::npos) continue;
        std::istringstream fields(stat.substr(name + 1));
        std::string skip;
        // The text after the name starts at field 3 of the stat line. Skipping 11 fields leaves
        // the stream at fields 14 and 15, user and system time.
        for (int k = 0; k < 11; ++k) // state up to cmajflt
            fields >> skip;
        long user = 0, system = 0;
        fields >> user >> system;
        // The times are in clock ticks. At 100 ticks a second, 5 user and 3 system ticks give
        // 80000 µs, and one tick spread over 5000 trips is 2 µs per trip, which is the resolution
        // of the server figure.
        total += static_cast<double>(user + system) * 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return total;
}

// Three vectors for each of 16 balls, 48 in all, in the order position, linear velocity, angular
// velocity. The values are fixed by the ball's index, so both benchmarks carry the same payload.
RoomValue ballSnapshot() {
    RoomValue::Array v;
    for (int ball = 0; ball < 16; ++ball) {
        const float f = static_cast<float>(ball);
        v.push_back(RoomValue::makeVec3({-4.2f + 0.51f * f, 6.08f, 0.3f * f - 1.1f}));
        v.push_back(RoomValue::makeVec3({12.5f - f, 0.0f, 3.25f + 0.1f * f}));
        v.push_back(RoomValue::makeVec3({0.7f * f, -2.5f, 1.125f}));
    }
    return RoomValue::makeArray(std::move(v));
}

void BM_RoomEventRoundTrip(benchmark::State& state) {
    DevServer server;
    if (server.port() == 0) {
        state.SkipWithError("dev server did not start (npm ci in devserver/?)");
        return;
    }
    for (auto _ : state) {
        Queue queue;
        auto io = std::make_shared<platform::IoThread>();
        // Both clients post to one queue, so while the loop below waits for `pa`, the same wait
        // also runs `pb`'s handler, which sends the answer.
        platform::RoomClient a(queue.poster(), io), b(queue.poster(), io);
        Player pa, pb;
        pa.client = &a;
        pb.client = &b;
        pb.echo = true;
        a.setListener(&pa);
        b.setListener(&pb);
        if (!a.setAddress("127.0.0.1", server.port()) || !b.setAddress("127.0.0.1", server.port())) {
            state.SkipWithError("address refused");
            return;
        }
        const std::string shooter = benchnet::roomTicket(queue, server.port(), "shooter");
        const std::string watcher = benchnet::roomTicket(queue, server.port(), "watcher");
        a.connect({"shooter", "custom", {{"username", "shooter"}, {"Token", shooter}}, "0.1"});
        b.connect({"watcher", "custom", {{"username", "watcher"}, {"Token", watcher}}, "0.1"});
        if (!queue.runUntil([&] { return pa.master && pb.master; }, 5000ms)) {
            state.SkipWithError("no connection to the room service");
            return;
        }
        // The same properties create the room and search for it, so the random join asks for what
        // the first client has just made.
        const platform::RoomProperties props{{"pooltype", RoomValue::makeString("8ballpool")}};
        a.createRoom(props, {"pooltype"}, {});
        if (!queue.runUntil([&] { return pa.joined; }, 5000ms)) {
            state.SkipWithError("room not created");
            return;
        }
        b.joinRandomRoom(props);
        // A refusal ends the wait at once instead of using up the 5 s; the second test then turns
        // it into an error.
        if (!queue.runUntil([&] { return pb.joined || pb.failed; }, 5000ms) || !pb.joined) {
            state.SkipWithError("room not joined");
            return;
        }
        const RoomValue snapshot = ballSnapshot();
        std::vector<double> samples;
        // Reserved up front so that the vector does not reallocate between timed trips.
        samples.reserve(kRoundTrips);
        rusage cpuStart{};
        double serverStart = 0;
        auto wallStart = std::chrono::steady_clock::now();
        for (int i = 0; i < kRoundTrips + kWarmup; ++i) {
            // Trip 200 takes all the starting values, so the totals cover trips 200 to 5199,
            // exactly the 5000 they are divided by.
            if (i == kWarmup) {
                getrusage(RUSAGE_SELF, &cpuStart);
                serverStart = childrenCpuUs();
                wallStart = std::chrono::steady_clock::now();
            }
            // Comparing with the count before the send means that the counter never needs
            // resetting.
            const int before = pa.events;
            const auto t0 = std::chrono::steady_clock::now();
            a.raiseEvent(5, snapshot);
            if (!queue.runUntil([&] { return pa.events > before; }, 5000ms)) {
                state.SkipWithError("answer missing");
                return;
            }
            const auto us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            if (i >= kWarmup) samples.push_back(us);
        }
        rusage cpuEnd{};
        getrusage(RUSAGE_SELF, &cpuEnd);
        // Read before the disconnects, so the cost of closing the connections is not charged to
        // the trips.
        const double serverPerTrip = (childrenCpuUs() - serverStart) / kRoundTrips;
        const double wallPerTrip =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - wallStart).count() /
            kRoundTrips;
        const double userPerTrip =
            (microseconds(cpuEnd.ru_utime) - microseconds(cpuStart.ru_utime)) / kRoundTrips;
        const double kernelPerTrip =
            (microseconds(cpuEnd.ru_stime) - microseconds(cpuStart.ru_stime)) / kRoundTrips;
        a.disconnect();
        b.disconnect();
        // The condition is never true, so this runs the queue for the full 200 ms and handles what
        // the disconnects post while the clients and listeners still exist.
        queue.runUntil([] { return false; }, 200ms);
        state.counters["median_us"] = percentile(samples, 0.5);
        state.counters["p99_us"] = percentile(samples, 0.99);
        std::printf("room event round trips (48-vector snapshot out, empty event back): %d\n  median %.1f "
                    "us, p99 %.1f us\n",
                    kRoundTrips, percentile(samples, 0.5), percentile(samples, 0.99));
        state.counters["client_user_us"] = userPerTrip;
        state.counters["client_kernel_us"] = kernelPerTrip;
        // A fraction of wall time: 30 µs user and 20 µs kernel in a 100 µs trip give 0.5. Threads
        // can run in parallel, so the two shares may add up to more than 1.
        state.counters["client_share"] = (userPerTrip + kernelPerTrip) / wallPerTrip;
        state.counters["server_share"] = serverPerTrip / wallPerTrip;
        const double clientPerTrip = userPerTrip + kernelPerTrip;
        std::printf(
            "  CPU per round trip of %.1f us mean: this client %.1f us (%.0f %%: user %.1f, kernel %.1f), "
            "the dev server %.1f us (%.0f %%)\n",
            wallPerTrip, clientPerTrip, 100 * clientPerTrip / wallPerTrip, userPerTrip, kernelPerTrip,
            serverPerTrip, 100 * serverPerTrip / wallPerTrip);
    }
}

// One iteration already holds all the trips. The time the library reports includes connecting and
// warm-up, so the counters carry the result.
BENCHMARK(BM_RoomEventRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

// This client's share of each hop: the snapshot to its wire text and back, with every check.
void BM_SnapshotWireForm(benchmark::State& state) {
    const RoomValue snapshot = ballSnapshot();
    std::string error;
    for (auto _ : state) {
        std::string ok;
        const bool valid = snapshot.isValid(&ok);
        const std::string text = snapshot.toJson().dump();
        auto back = RoomValue::fromJson(RoomValue::Json::parse(text), error);
        // Keeps the compiler from dropping the validity check and the rebuilt value, which nothing
        // else reads.
        benchmark::DoNotOptimize(valid);
        benchmark::DoNotOptimize(back);
    }
}

BENCHMARK(BM_SnapshotWireForm)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
