/*
 * Runs each HTTP request as a session of its own on the I/O thread and hands the outcome back to
 * the owner's thread. The client checks the address and posts the work; the session then resolves,
 * connects, writes, reads the header and reads the body, each handler starting the next step. A
 * session that is not aborted ends in finish(), which delivers through the gate. Client, sessions
 * and queued deliveries share one state object, which can therefore outlive the client.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/IoThread.h"
#include "platform/net/PostGate.h"
#include "platform/net/Url.h"
#include "platform/net/detail/IoThreadAccess.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <unordered_map>

namespace platform {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

class HttpSession;

} // namespace

struct detail::HttpClientState {
    std::shared_ptr<IoThread> io; // borrowed: the client object owns it
    std::shared_ptr<PostGate> gate;
    HttpOptions options;
    bool alive = true;                                                    // owner thread only
    // Weak because each session owns this state: a strong entry would form a cycle lasting until
    // it is erased.
    std::unordered_map<std::uint64_t, std::weak_ptr<HttpSession>> active; // I/O thread only
    std::uint64_t nextId = 1;                                             // I/O thread only

    void deliver(std::shared_ptr<detail::HttpClientState> self, const HttpClient::Callback& done,
                 HttpResponse response) {
        // The queued work holds the state, so alive can still be read after the client is gone.
        // The gate drops later posts; alive drops those already waiting in the owner's queue.
        gate->post([self = std::move(self), done, response = std::move(response)]() mutable {
            if (self->alive && done) done(std::move(response));
        });
    }
};

namespace {

std::string describe(const beast::error_code& ec) {
    return ec.message();
}

// Kept alive by the shared pointer its pending handler holds; nothing else owns it once start()
// has returned. A handler that returns without starting another step lets it go.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(std::shared_ptr<detail::HttpClientState> owner, std::uint64_t id, Url url,
                HttpRequest request, HttpClient::Callback done)
        : owner_(std::move(owner)), id_(id), url_(std::move(url)), done_(std::move(done)),
          resolver_(detail::IoThreadAccess::context(*owner_->io)),
          stream_(detail::IoThreadAccess::context(*owner_->io)) {
        request_.method_string(request.method);
        request_.target(url_.target);
        request_.version(11);
        request_.set(http::field::host, url_.host + ":" + std::to_string(url_.port));
        request_.set(http::field::user_agent, "tabrix");
        request_.set(http::field::connection, "close");
        // POST and PUT get a length even without a body, so an empty POST goes out with
        // Content-Length: 0, while a bodiless GET carries neither header.
        if (!request.body.empty() || request.method == "POST" || request.method == "PUT") {
            request_.set(http::field::content_type, request.contentType);
            request_.body() = std::move(request.body);
            request_.prepare_payload();
        }
        parser_.body_limit(owner_->options.maxBodyBytes);
        parser_.header_limit(64 * 1024);
    }

    void start() {
        resolver_.async_resolve(
            url_.host, std::to_string(url_.port),
            [self = shared_from_this()](const beast::error_code& ec, tcp::resolver::results_type r) {
                self->onResolve(ec, std::move(r));
            });
    }

    void abort() {
        if (finished_) return;
        finished_ = true; // the owner is gone: nobody to tell
        // Handlers still pending are called with an error and return at once because finished_ is
        // set.
        resolver_.cancel();
        beast::error_code ignored;
        stream_.socket().close(ignored);
        owner_->active.erase(id_);
    }

  private:
    void onResolve(const beast::error_code& ec, const tcp::resolver::results_type& results) {
        if (finished_) return;
        if (ec) return fail("cannot resolve " + url_.host + ": " + describe(ec));
        stream_.expires_after(owner_->options.connectTimeout);
        stream_.async_connect(results,
                              [self = shared_from_this()](const beast::error_code& e, const tcp::endpoint&) {
                                  self->onConnect(e);
                              });
    }

    void onConnect(const beast::error_code& ec) {
        if (finished_) return;
        if (ec == beast::error::timeout) {
            return fail("connect to " + url_.host + ":" + std::to_string(url_.port) + " timed out after " +
                        std::to_string(owner_->options.connectTimeout.count()) + " ms");
        }
        if (ec)
            return fail("cannot connect to " + url_.host + ":" + std::to_string(url_.port) + ": " +
                        describe(ec));
        // Set once for the write, the header and the body together and not renewed between them:
        // with the default 10000 ms, a write that takes 4 s leaves 6 s for the whole answer.
        stream_.expires_after(owner_->options.readTimeout);
        http::async_write(
            stream_, request_,
            [self = shared_from_this()](const beast::error_code& e, std::size_t) { self->onWrite(e); });
    }

    void onWrite(const beast::error_code& ec) {
        if (finished_) return;
        if (ec)
            return fail(ec == beast::error::timeout ? std::string("sending the request timed out")
                                                    : "sending the request failed: " + describe(ec));
        // Header first: Beast 1.74 skips the body limit for a Content-Length body read in one go,
        // so the announced length is checked here.
        http::async_read_header(
            stream_, buffer_, parser_,
            [self = shared_from_this()](const beast::error_code& e, std::size_t) { self->onHeader(e); });
    }

    void onHeader(const beast::error_code& ec) {
        if (finished_) return;
        if (ec) return onRead(ec);
        // A length equal to the limit passes: with the default, 4194304 is read on and 4194305 is
        // refused here. Without an announced length, as in a chunked answer, the parser's own body
        // limit applies instead.
        if (const auto length = parser_.content_length(); length && *length > owner_->options.maxBodyBytes) {
            return onRead(http::error::body_limit);
        }
        http::async_read(
            stream_, buffer_, parser_,
            [self = shared_from_this()](const beast::error_code& e, std::size_t) { self->onRead(e); });
    }

    void onRead(const beast::error_code& ec) {
        if (finished_) return;
        if (ec == beast::error::timeout) {
            return fail("no complete answer within " + std::to_string(owner_->options.readTimeout.count()) +
                        " ms");
        }
        if (ec == http::error::body_limit) {
            return fail("answer body exceeds " + std::to_string(owner_->options.maxBodyBytes) + " bytes");
        }
        if (ec) return fail("reading the answer failed: " + describe(ec));
        auto& msg = parser_.get();
        HttpResponse response;
        response.status = static_cast<int>(msg.result_int());
        response.body = std::move(msg.body());
        // Redirects are not followed: a 302 is reported as an error with its status and body kept.
        if (response.status < 200 || response.status > 299) {
            response.error = true;
            response.errorMessage = "HTTP status " + std::to_string(response.status);
        }
        finish(std::move(response));
    }

    void fail(std::string message) {
        HttpResponse response;
        response.error = true;
        response.errorMessage = std::move(message);
        finish(std::move(response));
    }

    // Closes the socket and removes the map entry before delivering. Socket errors are ignored
    // because the peer may have closed first, or no connection was ever made.
    void finish(HttpResponse response) {
        if (finished_) return;
        finished_ = true;
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
        owner_->active.erase(id_);
        owner_->deliver(owner_, done_, std::move(response));
    }

    std::shared_ptr<detail::HttpClientState> owner_;
    std::uint64_t id_;
    Url url_;
    HttpClient::Callback done_;
    tcp::resolver resolver_;
    beast::tcp_stream stream_;
    // Holds bytes that arrived with the header but belong to the body, so both reads must use this
    // same buffer.
    beast::flat_buffer buffer_;
    // The asynchronous write only refers to it, so it has to live as long as the session.
    http::request<http::string_body> request_;
    http::response_parser<http::string_body> parser_;
    bool finished_ = false;
};

} // namespace

HttpClient::HttpClient(PostFn post, std::shared_ptr<IoThread> io, HttpOptions options)
    : io_(io ? std::move(io) : std::make_shared<IoThread>()),
      impl_(std::make_shared<detail::HttpClientState>()) {
    // A pointer without ownership: the state may be released last on the I/O thread, which must
    // not be the one to destroy that thread.
    impl_->io = detail::IoThreadAccess::borrow(*io_);
    impl_->gate = std::make_shared<PostGate>(std::move(post));
    impl_->options = options;
}

HttpClient::~HttpClient() {
    // Closing first waits for a post under way on the I/O thread; after that nothing new is
    // queued, and clearing alive stops what is queued already.
    impl_->gate->close();
    impl_->alive = false;
    // Posted work runs in order, so requests sent earlier are registered by the time this looks
    // through the map.
    impl_->io->post([impl = impl_] {
        auto active = impl->active; // abort() edits the map
        for (auto& [id, weak] : active) {
            if (auto s = weak.lock()) s->abort();
        }
    });
}

void HttpClient::get(const std::string& url, Callback done) {
    send(HttpRequest{"GET", url, {}, {}}, std::move(done));
}

void HttpClient::send(HttpRequest request, Callback done) {
    UrlParse parsed = parseUrl(request.url);
    if (parsed.url && parsed.url->scheme != "http") {
        parsed.url.reset();
        parsed.error = "not an http address: '" + request.url + "'";
    }
    // A bad address is reported like a failed request, through the poster, so callers have one
    // place to handle errors.
    if (!parsed.url) {
        HttpResponse response;
        response.error = true;
        response.errorMessage = std::move(parsed.error);
        impl_->deliver(impl_, done, std::move(response));
        return;
    }
    impl_->io->post([impl = impl_, url = std::move(*parsed.url), request = std::move(request),
                     done = std::move(done)]() mutable {
        const std::uint64_t id = impl->nextId++;
        auto session =
            std::make_shared<HttpSession>(impl, id, std::move(url), std::move(request), std::move(done));
        impl->active.emplace(id, session);
        session->start();
    });
}

} // namespace platform
