#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

/// Work posted from I/O threads, run on the main thread once per frame.
class MainThreadQueue {
  public:
    using Poster = std::function<void(std::function<void()>)>;

    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;
    /// Work still waiting is dropped; a poster that outlives the queue drops what it is given.
    ~MainThreadQueue() {
        std::vector<std::function<void()>> dropped;
        const std::lock_guard lock(state_->mutex);
        state_->closed = true;
        dropped.swap(state_->pending);
    }

    void post(std::function<void()> fn) { state_->post(std::move(fn)); }

    /// A thread-safe poster into this queue for network clients. Unlike a reference to the queue it
    /// may be called after the queue is gone (the work is dropped).
    [[nodiscard]] Poster poster() const {
        return [state = state_](std::function<void()> fn) { state->post(std::move(fn)); };
    }

    /// Runs everything posted so far; work posted while draining waits for the next drain.
    void drain() {
        std::vector<std::function<void()>> batch;
        {
            const std::lock_guard lock(state_->mutex);
            batch.swap(state_->pending);
        }
        for (auto& fn : batch)
            fn();
    }
    [[nodiscard]] bool empty() const {
        const std::lock_guard lock(state_->mutex);
        return state_->pending.empty();
    }

  private:
    struct State {
        std::mutex mutex;
        std::vector<std::function<void()>> pending;
        bool closed = false;

        void post(std::function<void()> fn) {
            const std::lock_guard lock(mutex);
            if (!closed) pending.push_back(std::move(fn));
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace engine
