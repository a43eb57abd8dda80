#include "platform/net/IoThread.h"

#include "platform/log/Log.h"
#include "platform/net/detail/IoThreadAccess.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <exception>
#include <thread>
#include <unordered_map>

namespace platform {

namespace asio = boost::asio;

struct IoThread::Impl {
    asio::io_context context{1};
    asio::executor_work_guard<asio::io_context::executor_type> guard{context.get_executor()};
    std::unordered_map<TimerId, std::unique_ptr<asio::steady_timer>> timers; // I/O thread only
    std::atomic<TimerId> nextTimer{1};
    std::thread thread;
};

IoThread::IoThread() : impl_(std::make_shared<Impl>()) {
    // The thread shares the state so that it can finish safely even when the last owner lets go
    // from inside one of its handlers.
    impl_->thread = std::thread([impl = impl_] {
        for (;;) {
            try {
                impl->context.run();
                return;
            } catch (const std::exception& e) {
                // A throwing handler must not take the whole network layer down with it.
                Log::error(std::string("I/O thread: unhandled exception: ") + e.what());
            }
        }
    });
}

IoThread::~IoThread() {
    impl_->guard.reset();
    impl_->context.stop();
    if (impl_->thread.get_id() == std::this_thread::get_id()) {
        impl_->thread.detach(); // last owner let go inside a handler: the thread ends on its own
        return;
    }
    if (impl_->thread.joinable()) impl_->thread.join();
}

void IoThread::post(std::function<void()> fn) {
    asio::post(impl_->context, std::move(fn));
}

IoThread::TimerId IoThread::runAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
    const TimerId id = impl_->nextTimer.fetch_add(1);
    asio::post(impl_->context, [impl = impl_.get(), id, delay, fn = std::move(fn)]() mutable {
        auto timer = std::make_unique<asio::steady_timer>(impl->context, delay);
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
    asio::post(impl_->context, [impl = impl_.get(), id] {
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
    return thread.impl_->context;
}
} // namespace detail

} // namespace platform
