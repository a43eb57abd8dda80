#pragma once
// A child process of the match runner: its standard output read line by line through a pipe,
// its standard error kept in a file; stopped (SIGTERM, then SIGKILL) when destroyed.
#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace sim {

class ChildProcess {
  public:
    /// Starts `argv[0]` (looked up on PATH) with the arguments; standard error goes to `errFile`.
    ChildProcess(const std::vector<std::string>& argv, const std::string& errFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }
    /// The read end of its standard output (-1 once it closed).
    [[nodiscard]] int fd() const { return fd_; }
    /// Reads what is available (call when fd() is readable) and returns the complete lines.
    std::vector<std::string> readLines();
    /// The next line within `timeout`, or none (end of output or time-out).
    std::optional<std::string> nextLine(std::chrono::milliseconds timeout);
    /// Waits for the exit, at most `timeout`; the exit code, or none.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    void stop();
    /// Ends it at once (SIGKILL), as a crash would: nothing of it runs to a clean end.
    void crash();

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
    std::optional<int> exit_;
};

} // namespace sim
