/*
 * Starts a program with fork and exec, reads its standard output through a pipe and collects its
 * exit status. Both line readers share one buffer, which holds bytes read but not yet returned,
 * and both close the descriptor at end of output. crash and stop signal the child and then rely on
 * wait, which reaps it and records the exit code; the destructor calls stop before closing the
 * pipe.
 */
#include "ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace sim {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& errFile) {
    int fds[2];
    if (argv.empty() || pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        // Asks the kernel to send the child SIGTERM when its parent dies, so it does not run on
        // after a killed runner.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, STDERR_FILENO);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit skips the exit handlers and buffered output copied
        // from the parent by fork; the parent sees code 127 through wait, though started() is
        // true.
        _exit(127);
    }
    // The parent's copy of the write end must go, or read would never report end of output.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    fd_ = fds[0];
}

ChildProcess::~ChildProcess() {
    stop();
    if (fd_ >= 0) close(fd_);
}

std::vector<std::string> ChildProcess::readLines() {
    std::vector<std::string> out;
    if (fd_ < 0) return out;
    char buf[65536];
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) {
        close(fd_);
        fd_ = -1;
        if (!buffer_.empty()) out.push_back(std::exchange(buffer_, {}));
        return out;
    }
    buffer_.append(buf, static_cast<std::size_t>(n));
    // With ab, a newline and c in the buffer, ab is returned and c waits for the next call.
    for (std::size_t nl; (nl = buffer_.find('\n')) != std::string::npos;) {
        out.push_back(buffer_.substr(0, nl));
        buffer_.erase(0, nl + 1);
    }
    return out;
}

std::optional<std::string> ChildProcess::nextLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string line;
    while (fd_ >= 0) {
        if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        char buf[4096];
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) {
            close(fd_);
            fd_ = -1;
            return std::nullopt;
        }
        buffer_.append(buf, static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
    if (exit_ || pid_ <= 0) return exit_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // A child ended by a signal gets 128 plus the signal's number, as in shells: SIGKILL
            // (9) gives 137.
            exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exit_;
        }
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ChildProcess::crash() {
    // Once reaped, the pid may belong to another process, so it must not be signalled.
    if (pid_ <= 0 || exit_) return;
    kill(pid_, SIGKILL);
    (void)wait(std::chrono::milliseconds(3000));
}

void ChildProcess::stop() {
    if (pid_ <= 0 || exit_) return;
    kill(pid_, SIGTERM);
    if (!wait(std::chrono::milliseconds(3000))) {
        kill(pid_, SIGKILL);
        (void)wait(std::chrono::milliseconds(3000));
    }
}

} // namespace sim
