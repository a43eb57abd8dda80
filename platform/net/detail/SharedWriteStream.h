#pragma once

// Private to platform/net sources: the layer under Beast's WebSocket stream. Reads go to the TCP
// stream; writes go through the connection's FrameWriter, which data frames sent from other
// threads also go through, so Beast's own frames (the upgrade request, pongs, the close frame)
// never cut into them.

#include "platform/net/detail/FrameWriter.h"

#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/teardown.hpp>

#include <memory>
#include <string>
#include <utility>

namespace platform::detail {

class SharedWriteStream {
  public:
    using executor_type = boost::beast::tcp_stream::executor_type;

    SharedWriteStream(boost::asio::io_context& io, std::shared_ptr<FrameWriter> writer)
        : tcp_(io), writer_(std::move(writer)) {}

    executor_type get_executor() noexcept { return tcp_.get_executor(); }
    boost::beast::tcp_stream& next_layer() noexcept { return tcp_; }
    const boost::beast::tcp_stream& next_layer() const noexcept { return tcp_; }
    FrameWriter& writer() noexcept { return *writer_; }

    template <class MutableBufferSequence, class ReadToken>
    auto async_read_some(const MutableBufferSequence& buffers, ReadToken&& token) {
        return tcp_.async_read_some(buffers, std::forward<ReadToken>(token));
    }

    // The bytes join the writer's queue and count as written at once: the writer keeps their
    // order with every other frame and reports a failed socket through the read side.
    template <class ConstBufferSequence, class WriteToken>
    auto async_write_some(const ConstBufferSequence& buffers, WriteToken&& token) {
        return boost::asio::async_initiate<WriteToken, void(boost::beast::error_code, std::size_t)>(
            [this](auto handler, const ConstBufferSequence& data) {
                std::string bytes(boost::asio::buffer_size(data), '\0');
                boost::asio::buffer_copy(boost::asio::buffer(bytes), data);
                const std::size_t size = bytes.size();
                // Beast writes each control frame with one call, its header first.
                const bool closeFrame = size > 0 && static_cast<unsigned char>(bytes[0]) == 0x88;
                writer_->write(std::move(bytes), closeFrame);
                boost::asio::post(get_executor(), boost::beast::bind_front_handler(
                                                      std::move(handler), boost::beast::error_code{}, size));
            },
            token, buffers);
    }

  private:
    boost::beast::tcp_stream tcp_;
    std::shared_ptr<FrameWriter> writer_;
};

// Closing the socket waits until the writer has sent the close frame.
inline void teardown(boost::beast::role_type role, SharedWriteStream& stream, boost::beast::error_code& ec) {
    using boost::beast::websocket::teardown;
    teardown(role, stream.next_layer(), ec);
}

template <class TeardownHandler>
void async_teardown(boost::beast::role_type role, SharedWriteStream& stream, TeardownHandler&& handler) {
    auto pending = std::make_shared<std::decay_t<TeardownHandler>>(std::forward<TeardownHandler>(handler));
    stream.writer().whenFlushed([role, &stream, pending] {
        using boost::beast::websocket::async_teardown;
        async_teardown(role, stream.next_layer(), std::move(*pending));
    });
}

} // namespace platform::detail
