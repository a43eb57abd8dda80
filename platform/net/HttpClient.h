#pragma once

#include "platform/net/MainThreadPoster.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class IoThread;

namespace detail {
struct HttpClientState;
}

/// Limits of one HTTP exchange.
struct HttpOptions {
    std::chrono::milliseconds connectTimeout{5000}; ///< resolve and TCP connect
    std::chrono::milliseconds readTimeout{10000};   ///< from sending the request to the last body byte
    std::size_t maxBodyBytes = 4 * 1024 * 1024;     ///< larger bodies fail the request
};

/// Outcome of a request. `error` is set for transport failures (no `status`) and for answers
/// outside 200-299 (`status` and `body` kept); `errorMessage` says which.
struct HttpResponse {
    int status = 0;
    std::string body;
    bool error = false;
    std::string errorMessage;
};

/// A request; `body` and `contentType` matter only for methods that carry a body.
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::string contentType = "application/json";
};

/// Asynchronous HTTP/1.1 client (plain http only). Each request uses its own connection.
/// Use it from one thread: the thread `post` delivers to. Callbacks never run after destruction.
class HttpClient {
  public:
    using Callback = std::function<void(HttpResponse)>;

    /// `io` may be shared between clients; a private I/O thread is made when it is null.
    explicit HttpClient(PostFn post, std::shared_ptr<IoThread> io = nullptr, HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// GET `url`; `done` is called exactly once, through the poster (also for a bad address).
    void get(const std::string& url, Callback done);

    /// Any method; same delivery rules as `get`.
    void send(HttpRequest request, Callback done);

  private:
    std::shared_ptr<IoThread> io_; // owned here only, so it is let go of on the owner's thread
    std::shared_ptr<detail::HttpClientState> impl_;
};

} // namespace platform
