#pragma once

// Private to platform/net sources: the one way bytes reach the socket of a WebSocket connection.

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

/// Writes the bytes of a client's current connection in the order they are given. A write goes
/// out at once with one non-blocking send when nothing is queued; what the socket does not take
/// waits on the I/O thread for the socket to drain. Every byte of the connection (the upgrade
/// request, data frames, pongs, the close frame) passes through here, so frames never interleave.
///
/// While the owner allows it, data frames may also be sent from any thread (`sendDirect`), which
/// spares a hop to the I/O thread. The writer keeps its own copy of the socket's descriptor, so a
/// socket closed under it is never mistaken for a file opened later with the same number.
class FrameWriter : public std::enable_shared_from_this<FrameWriter> {
  public:
    explicit FrameWriter(boost::asio::io_context& io);
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // I/O thread.
    /// Starts writing to the socket of connection `connection`, dropping the previous one.
    void attach(std::uint64_t connection, int socket);
    /// Ends connection `connection` (ignored when another one is current): what is queued is dropped.
    void detach(std::uint64_t connection);
    /// Queues raw bytes; a close frame among them ends data frames for this connection.
    void write(std::string bytes, bool closeFrame);
    /// Runs `fn` on the I/O thread once nothing is queued (at once when nothing is).
    void whenFlushed(std::function<void()> fn);

    // Any thread.
    /// Queues one data frame of the current connection unless its close frame went before.
    void sendFrame(bool binary, std::string_view payload);
    /// Lets `sendDirect` send text frames of up to `maxBytes` on connection `connection`.
    void allowDirect(std::uint64_t connection, std::size_t maxBytes);
    void stopDirect();
    /// Sends a text frame when direct sends are allowed and it is small enough; false otherwise.
    bool sendDirect(std::string_view text);

  private:
    void push(std::string_view bytes);
    std::size_t sendNow(const char* data, std::size_t size);
    void dropConnection();
    void awaitWritable(std::uint64_t connection);
    void onWritable(std::uint64_t connection, bool failed);
    std::uint32_t nextMask();

    boost::asio::io_context& io_;
    boost::asio::posix::stream_descriptor waiter_; // I/O thread only; waits for the socket to drain

    std::mutex mutex_;
    std::uint64_t connection_ = 0;
    int fd_ = -1;         // our copy of the socket's descriptor, -1 when none
    bool ended_ = false;  // the close frame is queued or the socket failed: no more data frames
    bool direct_ = false; // sendDirect allowed
    std::size_t directMax_ = 0;
    std::deque<std::string> queue_; // bytes the socket has not taken; the front from offset_
    std::size_t offset_ = 0;
    std::vector<std::function<void()>> flushed_;
    std::string frame_; // encoding buffer of sendDirect and sendFrame
    std::uint64_t rng_;
};

} // namespace platform::detail
