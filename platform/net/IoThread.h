#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

namespace detail {
struct IoThreadAccess;
}

/// One background thread running the asynchronous network I/O. Clients share one (the app
/// creates it) or make their own. Work posted here runs on that thread, in posting order.
/// The last owner lets go on its own thread: the destructor lets the thread finish the work the
/// clients left (closing their sockets; cut short after 2 s), joins it, then destroys what never
/// ran (posting from there does nothing). A client's state on the I/O thread only borrows the
/// thread, so it never ends up letting go of it from inside a handler.
class IoThread {
  public:
    using TimerId = std::uint64_t;

    IoThread();
    ~IoThread();
    IoThread(const IoThread&) = delete;
    IoThread& operator=(const IoThread&) = delete;

    /// Runs `fn` on the I/O thread. Safe from any thread.
    void post(std::function<void()> fn);

    /// Runs `fn` on the I/O thread after `delay` unless cancelled first. Safe from any thread.
    TimerId runAfter(std::chrono::milliseconds delay, std::function<void()> fn);

    /// Cancels a pending `runAfter`; unknown or already-run ids are ignored.
    void cancel(TimerId id);

    /// True when called on the I/O thread.
    [[nodiscard]] bool isCurrentThread() const noexcept;

  private:
    friend struct detail::IoThreadAccess;
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace platform
