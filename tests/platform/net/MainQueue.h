#pragma once

#include "platform/net/MainThreadPoster.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace tabrix::test {

/// Stands in for the app's main-thread queue: clients post into it, the test thread drains it.
class MainQueue {
  public:
    /// The poster to hand to a client; safe to call from any thread and after the queue is gone.
    [[nodiscard]] platform::PostFn poster() {
        return [state = state_](std::function<void()> fn) {
            {
                const std::lock_guard lock(state->mutex);
                state->work.push_back(std::move(fn));
            }
            state->ready.notify_one();
        };
    }

    /// Runs posted work on this thread until `done()` holds or `timeout` passes. Returns `done()`.
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            std::function<void()> fn;
            {
                std::unique_lock lock(state_->mutex);
                if (!state_->ready.wait_until(lock, deadline, [&] { return !state_->work.empty(); }))
                    return done();
                fn = std::move(state_->work.front());
                state_->work.pop_front();
            }
            fn();
        }
        return true;
    }

    /// Runs posted work for `duration`.
    void runFor(std::chrono::milliseconds duration) {
        runUntil([] { return false; }, duration);
    }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<std::function<void()>> work;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace tabrix::test
