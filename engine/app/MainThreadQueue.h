#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Work posted from I/O threads, run on the main thread once per frame.
class MainThreadQueue {
  public:
    void post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(fn));
    }
    /// Runs everything posted so far; work posted while draining waits for the next drain.
    void drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& fn : batch)
            fn();
    }
    [[nodiscard]] bool empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

} // namespace engine
