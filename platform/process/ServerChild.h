#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace platform {

/// A local server run as a child process that announces itself with a "listening on PORT" line
/// on its stdout. It ends with its parent, also when the parent crashes.
class ServerChild {
  public:
    ServerChild() = default;
    ~ServerChild();
    ServerChild(const ServerChild&) = delete;
    ServerChild& operator=(const ServerChild&) = delete;

    /// Runs `argv` (argv[0] looked up on PATH) and waits up to `timeout` for its port. False with
    /// `error` set when it did not come up; nothing is left running then. Output after the port
    /// line stays in the pipe (`outputFd`) for the caller to read or ignore.
    bool start(const std::vector<std::string>& argv, std::chrono::milliseconds timeout, std::string& error);
    /// SIGTERM, then SIGKILL after `grace`; nothing when not running.
    void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(1000));

    [[nodiscard]] int port() const noexcept { return port_; }
    [[nodiscard]] bool running() const noexcept { return pid_ > 0; }
    /// The child's process id, -1 when not running.
    [[nodiscard]] int pid() const noexcept { return pid_; }
    /// The read end of the child's stdout (-1 when none); closed by stop().
    [[nodiscard]] int outputFd() const noexcept { return outFd_; }
    /// What was read past the port line while waiting for it.
    [[nodiscard]] const std::string& pendingOutput() const noexcept { return pending_; }
    /// Whether the child has ended on its own since the last call; `how` says how ("exit status
    /// 1", "signal 9").
    bool endedOnItsOwn(std::string& how);

  private:
    int pid_ = -1;
    int outFd_ = -1;
    int port_ = 0;
    std::string pending_;
};

} // namespace platform
