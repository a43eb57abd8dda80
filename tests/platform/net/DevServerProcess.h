#pragma once
#include "platform/process/ServerChild.h"

#include <memory>
#include <string>
#include <vector>

namespace tabrix::test {

/// Runs a Node script of devserver/ as a child process on a free loopback port and stops it when
/// destroyed. The script must print "listening on PORT" on stdout when it is ready.
class DevServerProcess {
  public:
    /// `script` is relative to devserver/ (for example "src/main.js"); `--port 0` is added.
    explicit DevServerProcess(const std::string& script, std::vector<std::string> args = {});
    ~DevServerProcess();
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    /// The port it listens on; 0 when it failed to start (see `error()`).
    [[nodiscard]] int port() const noexcept { return child_.port(); }
    [[nodiscard]] const std::string& error() const noexcept { return error_; }

    /// "http://127.0.0.1:PORT".
    [[nodiscard]] std::string baseUrl() const;

  private:
    platform::ServerChild child_;
    std::string error_;
};

} // namespace tabrix::test
