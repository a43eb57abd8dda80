#pragma once

#include "platform/net/MainThreadPoster.h"

#include <functional>
#include <memory>
#include <mutex>

namespace platform {

/// The owner's poster behind a gate that its client closes when it is destroyed. An I/O thread
/// posts through the gate; `close` waits for a post already under way and drops every later one,
/// so once a client is gone nothing more reaches its owner's queue, which may go next.
class PostGate {
  public:
    explicit PostGate(PostFn post) : post_(std::move(post)) {}
    PostGate(const PostGate&) = delete;
    PostGate& operator=(const PostGate&) = delete;

    /// Hands `fn` to the owner unless closed. Any thread.
    void post(std::function<void()> fn) {
        // Recursive: a poster that runs work inline may post again from inside it.
        const std::lock_guard lock(mutex_);
        if (!closed_) post_(std::move(fn));
    }

    /// From now on posts are dropped. Returns once no post is under way (unless called from inside
    /// one, on that thread).
    void close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }

    /// A poster that goes through `gate`, for handing to clients built on top of this one.
    [[nodiscard]] static PostFn through(const std::shared_ptr<PostGate>& gate) {
        return [gate](std::function<void()> fn) { gate->post(std::move(fn)); };
    }

  private:
    std::recursive_mutex mutex_;
    PostFn post_;
    bool closed_ = false;
};

} // namespace platform
