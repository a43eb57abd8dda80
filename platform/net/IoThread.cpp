#include "platform/net/IoThread.h"

#include "platform/log/Log.h"
#include "platform/net/detail/IoThreadAccess.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace platform {

namespace asio = boost::asio;

struct IoThread::Impl {
    std::optional<asio::io_context> context{std::in_place, 1};
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard{context->get_executor()};
    std::unordered_map<TimerId, std::unique_ptr<asio::steady_timer>> timers; // I/O thread only
    std::atomic<TimerId> nextTimer{1};
    std::atomic<bool> stopped{false};
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false; // run() returned: no work left, or stopped
    std::thread thread;
};

namespace {
// How long the last owner waits for the work its clients left (closing sockets, cancelling
// timers) to finish before cutting the rest short.
constexpr std::chrono::seconds kDrainLimit{2};
} // namespace

IoThread::IoThread() : impl_(std::make_shared<Impl>()) {
    // The thread shares the state so that it can finish safely even when the last owner lets go
    // from inside one of its handlers.
    impl_->thread = std::thread([impl = impl_] {
        for (;;) {
            try {
                impl->context->run();
                break;
            } catch (const std::exception& e) {
                // A throwing handler must not take the whole network layer down with it.
                Log::error(std::string("I/O thread: unhandled exception: ") + e.what());
            }
        }
        const std::lock_guard lock(impl->doneMutex);
        impl->done = true;
        impl->doneSignal.notify_all();
    });
}

IoThread::~IoThread() {
    // Without the guard the thread ends once the work the clients left behind is done: their
    // destructors have posted the closing of their sockets and the cancelling of their timers.
    impl_->guard.reset();
    if (impl_->thread.get_id() == std::this_thread::get_id()) {
        // Only a client destroyed by code running on this very thread ends up here (the clients
        // keep their owning references on the owner's thread): the thread ends on its own.
        impl_->stopped = true;
        impl_->context->stop();
        impl_->thread.detach();
        return;
    }
    {
        std::unique_lock lock(impl_->doneMutex);
        if (!impl_->doneSignal.wait_for(lock, kDrainLimit, [this] { return impl_->done; }))
            impl_->context->stop(); // something keeps working (a connection nobody closed)
    }
    impl_->stopped = true;
    if (impl_->thread.joinable()) impl_->thread.join();
    // Work that never ran is destroyed here, while this object still stands: what it owns may
    // post or cancel on its way out, which `stopped` turns into nothing.
    impl_->timers.clear();
    impl_->context.reset();
}

void IoThread::post(std::function<void()> fn) {
    if (impl_->stopped) return;
    asio::post(*impl_->context, std::move(fn));
}

IoThread::TimerId IoThread::runAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
    const TimerId id = impl_->nextTimer.fetch_add(1);
    if (impl_->stopped) return id;
    asio::post(*impl_->context, [impl = impl_.get(), id, delay, fn = std::move(fn)]() mutable {
        auto timer = std::make_unique<asio::steady_timer>(*impl->context, delay);
        timer->async_wait([impl, id, fn = std::move(fn)](const boost::system::error_code& ec) {
            if (ec) return; // cancelled
            impl->timers.erase(id);
            fn();
        });
        impl->timers.emplace(id, std::move(timer));
    });
    return id;
}

void IoThread::cancel(TimerId id) {
    if (impl_->stopped) return;
    asio::post(*impl_->context, [impl = impl_.get(), id] {
        auto it = impl->timers.find(id);
        if (it == impl->timers.end()) return;
        it->second->cancel();
        impl->timers.erase(it);
    });
}

bool IoThread::isCurrentThread() const noexcept {
    return impl_->thread.get_id() == std::this_thread::get_id();
}

namespace detail {
asio::io_context& IoThreadAccess::context(IoThread& thread) {
    return *thread.impl_->context;
}

std::shared_ptr<IoThread> IoThreadAccess::borrow(IoThread& thread) {
    return std::shared_ptr<IoThread>(std::shared_ptr<IoThread>(), &thread);
}
} // namespace detail

} // namespace platform
