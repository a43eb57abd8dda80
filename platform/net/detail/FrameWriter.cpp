/*
 * Sends the bytes of one connection at a time, trying the socket straight away on the calling
 * thread and keeping only what it refuses. Leftovers are drained on the I/O thread, where
 * awaitWritable arms a wait and onWritable sends, then calls awaitWritable again until the queue
 * is empty. One mutex guards the queue, the flags, the mask generator and the encoding buffer.
 * Work that was posted earlier carries its connection number, so it does nothing once another
 * connection is attached.
 */
#include "platform/net/detail/FrameWriter.h"

#include "platform/log/Log.h"
#include "platform/net/detail/WebSocketFrame.h"

#include <boost/asio/post.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::detail {

namespace asio = boost::asio;

namespace {
std::uint64_t randomSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}
} // namespace

FrameWriter::FrameWriter(asio::io_context& io) : io_(io), waiter_(io), rng_(randomSeed()) {}

FrameWriter::~FrameWriter() {
    // The waiter holds the same descriptor number as fd_, so it must let go without closing;
    // otherwise the number would be closed twice.
    if (waiter_.is_open()) waiter_.release();
    if (fd_ >= 0) ::close(fd_);
}

void FrameWriter::attach(std::uint64_t connection, int socket) {
    std::vector<std::function<void()>> waiting;
    {
        const std::lock_guard lock(mutex_);
        dropConnection();
        // Callbacks are taken out under the lock but run after it is released, because one that
        // calls back into the writer would deadlock on the mutex.
        waiting.swap(flushed_);
        connection_ = connection;
        fd_ = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) {
            // Nothing can be written; the handshake times out and reports the connection failed.
            Log::error(std::string("websocket: cannot copy the socket descriptor: ") + std::strerror(errno));
        }
    }
    for (auto& fn : waiting)
        fn();
}

void FrameWriter::detach(std::uint64_t connection) {
    std::vector<std::function<void()>> waiting;
    {
        const std::lock_guard lock(mutex_);
        if (connection != connection_) return;
        dropConnection();
        waiting.swap(flushed_);
    }
    for (auto& fn : waiting)
        fn();
}

// Mutex held. connection_ keeps its number, so after a detach only fd_ being -1 shows that nothing
// is attached. Callers take flushed_ themselves.
void FrameWriter::dropConnection() {
    if (waiter_.is_open()) waiter_.release(); // cancels a pending wait
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ended_ = false;
    direct_ = false;
    queue_.clear();
    offset_ = 0;
}

void FrameWriter::write(std::string bytes, bool closeFrame) {
    const std::lock_guard lock(mutex_);
    if (ended_) return;
    push(bytes);
    if (closeFrame) {
        // Set after the push, so the close frame itself still goes out while later writes are
        // refused.
        ended_ = true;
        direct_ = false;
    }
}

// The callback also runs when the queue is dropped by attach, detach or a failed socket, so it
// means nothing is waiting, not that everything was sent.
void FrameWriter::whenFlushed(std::function<void()> fn) {
    {
        const std::lock_guard lock(mutex_);
        if (!queue_.empty()) {
            flushed_.push_back(std::move(fn));
            return;
        }
    }
    fn();
}

void FrameWriter::sendFrame(bool binary, std::string_view payload) {
    const std::lock_guard lock(mutex_);
    if (ended_ || fd_ < 0) return;
    frame_.clear();
    appendClientFrame(frame_, binary, payload, nextMask());
    push(frame_);
}

void FrameWriter::allowDirect(std::uint64_t connection, std::size_t maxBytes) {
    const std::lock_guard lock(mutex_);
    if (connection != connection_ || fd_ < 0 || ended_) return;
    direct_ = true;
    directMax_ = maxBytes;
}

void FrameWriter::stopDirect() {
    const std::lock_guard lock(mutex_);
    direct_ = false;
}

// A text of exactly directMax_ bytes is accepted. True means the frame was taken over; part of it
// may still be queued.
bool FrameWriter::sendDirect(std::string_view text) {
    const std::lock_guard lock(mutex_);
    if (!direct_ || text.size() > directMax_) return false;
    frame_.clear();
    appendClientFrame(frame_, false, text, nextMask());
    push(frame_);
    return true;
}

// Mutex held. Whatever the socket does not take now waits, in order, for it to drain.
void FrameWriter::push(std::string_view bytes) {
    if (fd_ < 0 || bytes.empty()) return;
    // Sending now would overtake the waiting bytes, and the wait started for them will cover these
    // too.
    if (!queue_.empty()) {
        queue_.emplace_back(bytes);
        return;
    }
    const std::size_t sent = sendNow(bytes.data(), bytes.size());
    if (sent == bytes.size() || ended_) return;
    // If the socket takes 600 of 1000 bytes, the last 400 become the front entry and offset_ stays
    // 0.
    queue_.emplace_back(bytes.substr(sent));
    // This may be any thread, but waiter_ belongs to the I/O thread, so the wait is started there.
    // The captured pointer keeps the writer alive until then.
    asio::post(io_,
               [self = shared_from_this(), connection = connection_] { self->awaitWritable(connection); });
}

// Mutex held. A failed socket ends the writing; the read side of the connection reports why.
std::size_t FrameWriter::sendNow(const char* data, std::size_t size) {
    std::size_t sent = 0;
    while (sent < size) {
        // MSG_DONTWAIT keeps the call from blocking while the mutex is held, and MSG_NOSIGNAL
        // turns a broken pipe into an error instead of a signal.
        const ssize_t n = ::send(fd_, data + sent, size - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            ended_ = true;
            direct_ = false;
            break;
        }
    }
    return sent;
}

void FrameWriter::awaitWritable(std::uint64_t connection) {
    std::vector<std::function<void()>> waiting;
    {
        const std::lock_guard lock(mutex_);
        if (connection != connection_ || fd_ < 0) return;
        if (!queue_.empty()) {
            boost::system::error_code ec;
            if (!waiter_.is_open()) waiter_.assign(fd_, ec);
            if (!ec) {
                // The wait fires once; onWritable comes back here to arm the next one while bytes
                // remain.
                waiter_.async_wait(
                    asio::posix::descriptor_base::wait_write,
                    [self = shared_from_this(), connection](const boost::system::error_code& e) {
                        self->onWritable(connection, e.failed());
                    });
                return;
            }
            Log::error("websocket: cannot wait for the socket to drain: " + ec.message());
            ended_ = true;
            direct_ = false;
            // Emptying the queue lets the code below run the flush callbacks even though the wait
            // could not start.
            queue_.clear();
            offset_ = 0;
        }
        // Drained: the waiter leaves the reactor so that reads do not wake it.
        if (waiter_.is_open()) waiter_.release();
        waiting.swap(flushed_);
    }
    for (auto& fn : waiting)
        fn();
}

void FrameWriter::onWritable(std::uint64_t connection, bool failed) {
    {
        const std::lock_guard lock(mutex_);
        if (connection != connection_ || fd_ < 0) return; // that connection has ended
        if (failed) ended_ = true;
        while (!ended_ && !queue_.empty()) {
            const std::string& front = queue_.front();
            // With 400 bytes in front and 150 taken, offset_ becomes 150 and the next round
            // resumes there.
            offset_ += sendNow(front.data() + offset_, front.size() - offset_);
            if (offset_ < front.size()) break;
            queue_.pop_front();
            offset_ = 0;
        }
        if (ended_) {
            direct_ = false;
            queue_.clear();
            offset_ = 0;
        }
    }
    // Called with the mutex released because awaitWritable locks it again; it either waits once
    // more or runs the flush callbacks.
    awaitWritable(connection);
}

// Mutex held, as each call advances rng_. Every frame gets a new mask, as the WebSocket protocol
// asks of clients.
std::uint32_t FrameWriter::nextMask() {
    // splitmix64
    std::uint64_t z = (rng_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

} // namespace platform::detail
