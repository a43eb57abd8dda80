/*
 * Runs one WebSocket connection at a time, split between an owner thread that calls the client and
 * receives its events, and an I/O thread that does the network work. Client calls post tasks that
 * act on the current session; the session goes through resolve, connect, handshake and a read
 * loop, and sends its events back through the gate. Both sides share one state object. Each
 * connect takes a new generation number, and an event is dropped on delivery if its number is no
 * longer the latest.
 */
#include "platform/net/WebSocketClient.h"

#include "platform/net/IoThread.h"
#include "platform/net/PostGate.h"
#include "platform/net/Url.h"
#include "platform/net/detail/FrameWriter.h"
#include "platform/net/detail/IoThreadAccess.h"
#include "platform/net/detail/SharedWriteStream.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace platform {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {
class WsSession;
}

// Held by shared_ptr from the client, the session and queued tasks, so it can outlive the client.
// It and the session point at each other; resetting current breaks that cycle. The fields below
// are grouped by the thread that may touch them, without a lock.
struct detail::WebSocketClientState {
    std::shared_ptr<IoThread> io;        // borrowed: the client object owns it
    std::shared_ptr<FrameWriter> writer; // thread-safe
    std::shared_ptr<PostGate> gate;
    WebSocketOptions options;

    // Owner thread only.
    WebSocketClient::OpenHandler openHandler;
    WebSocketClient::MessageHandler messageHandler;
    WebSocketClient::CloseHandler closeHandler;
    // Cleared by the destructor, so events already queued by then do nothing.
    bool alive = true;
    // The owner's view, which changes when an event is delivered and so can lag behind the
    // session's open_.
    bool open = false;
    // Raised by every connect, including one whose address is refused.
    std::uint64_t generation = 0;

    // I/O thread only.
    std::shared_ptr<WsSession> current;

    // Events of a connection reach the owner only while that connection is the latest one.
    void deliver(const std::shared_ptr<WebSocketClientState>& self, std::uint64_t gen,
                 std::function<void(WebSocketClientState&)> event) {
        // The test runs at delivery, not when the event is queued, because connect may be called
        // in between. If a message of generation 1 is waiting when connect moves to 2, it is
        // discarded.
        gate->post([self, gen, event = std::move(event)] {
            if (self->alive && gen == self->generation) event(*self);
        });
    }

    void deliverClosed(const std::shared_ptr<WebSocketClientState>& self, std::uint64_t gen,
                       WebSocketClosed closed) {
        // open is cleared before the handler runs, so a handler that asks isOpen() gets false.
        deliver(self, gen, [closed = std::move(closed)](detail::WebSocketClientState& impl) {
            impl.open = false;
            if (impl.closeHandler) impl.closeHandler(closed);
        });
    }
};

namespace {

// One connection attempt from name lookup to its end, used on the I/O thread and never restarted.
// Pending operations hold a shared_ptr to it, so it stays alive after leaving current until their
// completions have run. Those completions test finished_ first, since the session may have ended
// while they waited.
class WsSession : public std::enable_shared_from_this<WsSession> {
  public:
    WsSession(std::shared_ptr<detail::WebSocketClientState> owner, std::uint64_t gen, Url url)
        : owner_(std::move(owner)), gen_(gen), url_(std::move(url)),
          resolver_(detail::IoThreadAccess::context(*owner_->io)),
          ws_(detail::IoThreadAccess::context(*owner_->io), owner_->writer) {}

    // Separate from the constructor because shared_from_this needs a shared_ptr that already owns
    // the object.
    void start() {
        resolver_.async_resolve(
            url_.host, std::to_string(url_.port),
            [self = shared_from_this()](const beast::error_code& ec, tcp::resolver::results_type r) {
                self->onResolve(ec, r);
            });
    }

    // Data offered before the handshake is done or after a close has begun is discarded without
    // notice.
    void send(const std::string& data, bool binary) {
        if (!open_ || finished_ || closing_) return;
        owner_->writer->sendFrame(binary, data);
    }

    // Before the handshake is done there is nobody to exchange close frames with, so the attempt
    // is simply dropped. Afterwards the closing handshake runs, and a second call has no effect.
    void close(int code, std::string reason) {
        if (finished_ || closing_) return;
        if (!open_) return drop(false, "closed by client before the connection opened");
        closing_ = true;
        closeReason_ = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
        startClose();
    }

    // Ends the connection at once. `tell` decides whether the owner hears of it.
    void drop(bool error, std::string message, bool tell = true) {
        if (finished_) return;
        // Set before the operations are cancelled, so their completions return early and nothing
        // is reported. With `tell`, finish sets it instead; cancelled completions are only queued,
        // so finish still comes first.
        if (!tell) finished_ = true;
        // Detached before the socket closes, because attach handed over the raw handle and the
        // system may give that number to another socket.
        owner_->writer->detach(gen_);
        resolver_.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        if (tell) finish(error, 0, std::move(message));
    }

  private:
    void onResolve(const beast::error_code& ec, const tcp::resolver::results_type& results) {
        if (finished_) return;
        if (ec) return finish(true, 0, "cannot resolve " + url_.host + ": " + ec.message());
        // The timer starts after the lookup, so it limits connecting, with one deadline for all
        // resolved addresses together, and not the lookup itself.
        beast::get_lowest_layer(ws_).expires_after(owner_->options.connectTimeout);
        beast::get_lowest_layer(ws_).async_connect(
            results, [self = shared_from_this()](const beast::error_code& e, const tcp::endpoint&) {
                self->onConnect(e);
            });
    }

    std::string where() const { return url_.host + ":" + std::to_string(url_.port); }

    void onConnect(const beast::error_code& ec) {
        if (finished_) return;
        if (ec == beast::error::timeout) {
            return finish(true, 0,
                          "connect to " + where() + " timed out after " +
                              std::to_string(owner_->options.connectTimeout.count()) + " ms");
        }
        if (ec) return finish(true, 0, "cannot connect to " + where() + ": " + ec.message());
        // The WebSocket layer keeps its own timers from here on.
        beast::get_lowest_layer(ws_).expires_never();
        auto& socket = beast::get_lowest_layer(ws_).socket();
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored); // a frame leaves at once, not with the next one
        // Uses the same generation number that allowDirectSends passes, which ties the handle to
        // this connection.
        owner_->writer->attach(gen_, socket.native_handle());
        websocket::stream_base::timeout timeouts{};
        // The handshake gets the full connectTimeout again, so with 10 s an attempt may take 10 s
        // to connect and 10 s more to shake hands. The library applies this limit to the closing
        // handshake too.
        timeouts.handshake_timeout = owner_->options.connectTimeout;
        // Zero or a negative value turns the idle limit off.
        timeouts.idle_timeout =
            owner_->options.idleTimeout.count() > 0
                ? std::chrono::duration_cast<websocket::stream_base::duration>(owner_->options.idleTimeout)
                : websocket::stream_base::none();
        // The library sends no pings of its own to keep a quiet connection going, so a peer that
        // is silent for idleTimeout ends it.
        timeouts.keep_alive_pings = false;
        ws_.set_option(timeouts);
        // A longer message fails the read with message_too_big, which ends the connection.
        ws_.read_message_max(owner_->options.maxMessageSize);
        ws_.set_option(websocket::stream_base::decorator(
            [](websocket::request_type& req) { req.set(beast::http::field::user_agent, "tabrix"); }));
        ws_.async_handshake(where(), url_.target, [self = shared_from_this()](const beast::error_code& e) {
            self->onHandshake(e);
        });
    }

    void onHandshake(const beast::error_code& ec) {
        if (finished_) return;
        if (ec == beast::error::timeout)
            return finish(true, 0, "WebSocket handshake with " + where() + " timed out");
        if (ec) return finish(true, 0, "WebSocket handshake with " + where() + " failed: " + ec.message());
        open_ = true;
        // Queued before the first read starts, so the open event is posted ahead of any message
        // event.
        owner_->deliver(owner_, gen_, [](detail::WebSocketClientState& impl) {
            impl.open = true;
            if (impl.openHandler) impl.openHandler();
        });
        if (closing_) return startClose();
        readNext();
    }

    // The stream allows one read at a time, so the next one starts only after onRead has emptied
    // the buffer.
    void readNext() {
        ws_.async_read(buffer_, [self = shared_from_this()](const beast::error_code& ec, std::size_t) {
            self->onRead(ec);
        });
    }

    void onRead(const beast::error_code& ec) {
        if (finished_) return;
        if (ec) {
            // Here the closing handshake is complete and reason() holds the peer's close code, so
            // this counts as an orderly end, not an error.
            if (ec == websocket::error::closed) {
                const auto& reason = ws_.reason();
                return finish(false, static_cast<int>(reason.code),
                              closing_ ? std::string("closed by client")
                                       : "closed by server (code " + std::to_string(reason.code) + ")");
            }
            if (closing_ && ec == asio::error::operation_aborted) return; // the close completion reports
            return finish(true, 0, failureText(ec));
        }
        // Taken before the next read starts, as it describes the message just received.
        const bool binary = !ws_.got_text();
        std::string data = beast::buffers_to_string(buffer_.data());
        // Without this the next message would be appended to the bytes of this one.
        buffer_.consume(buffer_.size());
        // The lambda is mutable so that the text can be moved into the handler, not copied.
        owner_->deliver(owner_, gen_,
                        [data = std::move(data), binary](detail::WebSocketClientState& impl) mutable {
                            if (impl.messageHandler) impl.messageHandler(std::move(data), binary);
                        });
        readNext();
    }

    // What ended the connection, in words that name the cause (not the library's "Operation
    // canceled" of the operation it cut short).
    std::string failureText(const beast::error_code& ec) const {
        if (ec == websocket::error::message_too_big)
            return "incoming message exceeds " + std::to_string(owner_->options.maxMessageSize) + " bytes";
        // The same timeout code comes from the idle limit and from the closing handshake; closing_
        // tells them apart.
        if (ec == beast::error::timeout)
            return closing_ ? "close handshake timed out" : "connection idle too long";
        return "connection lost: " + ec.message();
    }

    void startClose() {
        if (closeStarted_ || finished_) return;
        closeStarted_ = true;
        // This completion and the pending read both learn of the end. Whichever gets there first
        // reports it, and the other finds finished_ set.
        ws_.async_close(closeReason_, [self = shared_from_this()](const beast::error_code& ec) {
            if (self->finished_) return;
            // These two codes also mean that the connection has ended as asked, so they are
            // reported as a normal close with code 1000.
            if (ec && ec != websocket::error::closed && ec != asio::error::operation_aborted) {
                return self->finish(false, 0, "closed by client (" + self->failureText(ec) + ")");
            }
            self->finish(false, 1000, "closed by client");
        });
    }

    // Reports the end to the owner; finished_ lets only the first caller through, so a session
    // gives at most one close event.
    void finish(bool error, int code, std::string message) {
        if (finished_) return;
        finished_ = true;
        // Saved before open_ is cleared, so the close event can tell a lost connection from an
        // attempt that never opened.
        const bool wasOpen = open_;
        open_ = false;
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        owner_->writer->detach(gen_);
        owner_->deliverClosed(owner_, gen_, WebSocketClosed{error, wasOpen, code, std::move(message)});
        // Must stay last, since it can release a reference that keeps this object alive. The
        // comparison leaves a newer session in place.
        if (owner_->current.get() == this) owner_->current.reset();
    }

    std::shared_ptr<detail::WebSocketClientState> owner_;
    std::uint64_t gen_;
    Url url_;
    tcp::resolver resolver_;
    // Built on the same writer that send uses.
    websocket::stream<detail::SharedWriteStream> ws_;
    beast::flat_buffer buffer_;
    websocket::close_reason closeReason_;
    // The I/O thread's own flag, true as soon as the handshake succeeds; the owner sees the change
    // later.
    bool open_ = false;
    bool closing_ = false;
    bool closeStarted_ = false;
    bool finished_ = false;
};

} // namespace

// A null `io` gives the client an I/O thread of its own.
WebSocketClient::WebSocketClient(PostFn post, std::shared_ptr<IoThread> io, WebSocketOptions options)
    : io_(io ? std::move(io) : std::make_shared<IoThread>()),
      impl_(std::make_shared<detail::WebSocketClientState>()) {
    impl_->io = detail::IoThreadAccess::borrow(*io_);
    impl_->writer = std::make_shared<detail::FrameWriter>(detail::IoThreadAccess::context(*io_));
    impl_->gate = std::make_shared<PostGate>(std::move(post));
    impl_->options = options;
}

// Belongs on the owner thread, because it writes `alive` without a lock. The session can be
// touched only on the I/O thread, so its silent drop is posted, and the task holds the state to
// keep it valid after the client is gone.
WebSocketClient::~WebSocketClient() {
    impl_->gate->close();
    impl_->alive = false;
    impl_->io->post([impl = impl_] {
        if (impl->current) impl->current->drop(false, {}, false);
        impl->current.reset();
    });
}

// An empty handler is allowed for all three events; delivery tests it before calling.
void WebSocketClient::onOpen(OpenHandler handler) {
    impl_->openHandler = std::move(handler);
}

void WebSocketClient::onMessage(MessageHandler handler) {
    impl_->messageHandler = std::move(handler);
}

void WebSocketClient::onClose(CloseHandler handler) {
    impl_->closeHandler = std::move(handler);
}

// Replaces any earlier connection, whose remaining events, its close included, no longer reach the
// handlers.
void WebSocketClient::connect(const std::string& url) {
    impl_->writer->stopDirect();
    const std::uint64_t gen = ++impl_->generation;
    impl_->open = false;
    UrlParse parsed = parseUrl(url);
    // parseUrl accepts http as well, so the scheme needs its own test here.
    if (parsed.url && parsed.url->scheme != "ws") {
        parsed.url.reset();
        parsed.error = "not a ws address: '" + url + "'";
    }
    if (!parsed.url) {
        // A refused address arrives at the close handler like a failed attempt: error set, never
        // open, code 0.
        impl_->deliverClosed(impl_, gen, WebSocketClosed{true, false, 0, std::move(parsed.error)});
        // The old session has to go even when the new address is refused, or it would stay
        // connected with its events discarded.
        impl_->io->post([impl = impl_] {
            if (impl->current) impl->current->drop(false, {}, false);
            impl->current.reset();
        });
        return;
    }
    // The old session is dropped first, and the new one is stored before start, which needs an
    // owning shared_ptr.
    impl_->io->post([impl = impl_, gen, url = std::move(*parsed.url)]() mutable {
        if (impl->current) impl->current->drop(false, {}, false);
        impl->current = std::make_shared<WsSession>(impl, gen, std::move(url));
        impl->current->start();
    });
}

// The session is picked when the task runs, so text sent right after connect is lost if the
// handshake is not done by then.
void WebSocketClient::sendText(std::string text) {
    impl_->io->post([impl = impl_, text = std::move(text)] {
        if (impl->current) impl->current->send(text, false);
    });
}

void WebSocketClient::sendBinary(std::string bytes) {
    impl_->io->post([impl = impl_, bytes = std::move(bytes)] {
        if (impl->current) impl->current->send(bytes, true);
    });
}

// The permission covers the current generation only; connect, close and abort each call
// stopDirect.
void WebSocketClient::allowDirectSends(std::size_t maxBytes) {
    impl_->writer->allowDirect(impl_->generation, maxBytes);
}

// The returned function holds the writer and not the client, so it may be kept and called after
// the client is destroyed.
WebSocketClient::DirectSend WebSocketClient::directSend() const {
    return [writer = impl_->writer](std::string_view text) { return writer->sendDirect(text); };
}

// Direct sends stop at once on the calling thread, ahead of the posted close. The generation stays
// the same, so the close event still arrives; without a current session there is none.
void WebSocketClient::close(int code, std::string reason) {
    impl_->writer->stopDirect();
    impl_->io->post([impl = impl_, code, reason = std::move(reason)]() mutable {
        if (impl->current) impl->current->close(code, std::move(reason));
    });
}

// Skips the closing handshake and reports an error with `message` to the close handler.
void WebSocketClient::abort(std::string message) {
    impl_->writer->stopDirect();
    impl_->io->post([impl = impl_, message = std::move(message)]() mutable {
        if (impl->current) impl->current->drop(true, std::move(message));
    });
}

// Stays true after close() or abort() until the close event is delivered, but turns false at once
// in connect().
bool WebSocketClient::isOpen() const noexcept {
    return impl_->open;
}

} // namespace platform
