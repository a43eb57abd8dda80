#pragma once
// What the network benchmarks share: the dev server as a child process, the app's main-thread
// queue drained by the benchmark thread, and a few statistics.

#include "platform/net/HttpClient.h"
#include "platform/net/MainThreadPoster.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace benchnet {

// The bench programs get the assets folder from the engine library; the dev server sits beside it.
// TABRIX_DEVSERVER_DIR overrides.
inline const std::string kDevServer = std::getenv("TABRIX_DEVSERVER_DIR")
                                          ? std::getenv("TABRIX_DEVSERVER_DIR")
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
            execlp("node", "node", script.c_str(), "--port", "0", "--quiet", "--debug-tickets",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string text;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            text += c;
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

// A room ticket for `userId` from the dev server on `port`, as a login would give it ("" on failure).
inline std::string roomTicket(Queue& queue, int port, const std::string& userId) {
    platform::HttpClient http(queue.poster());
    std::string ticket;
    bool done = false;
    http.send({"POST", "http://127.0.0.1:" + std::to_string(port) + "/debug/room-ticket",
               nlohmann::json{{"userId", userId}}.dump(), "application/json"},
              [&](platform::HttpResponse r) {
                  const auto body = nlohmann::json::parse(r.body, nullptr, false);
                  if (body.is_object() && body.contains("roomToken") && body["roomToken"].is_string())
                      ticket = body["roomToken"].get<std::string>();
                  done = true;
              });
    queue.runUntil([&] { return done; }, std::chrono::milliseconds(5000));
    return ticket;
}

inline long rssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

inline double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

} // namespace benchnet
