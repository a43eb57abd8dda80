/*
 * Runs a server as a child with its stdout on a pipe, learns its port from that output, and later
 * ends and reaps it. start() forks, executes the program and reads until the port line, the
 * deadline or the end of the output; its failures after the fork go through stop(). A positive
 * pid_ means a child that has not been reaped, and both stop() and endedOnItsOwn() reset it once
 * they have reaped it. The members have no lock, so calls on one object must not overlap.
 */
#include "platform/process/ServerChild.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

std::string describe(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

} // namespace

bool ServerChild::start(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                        std::string& error) {
    // Ends a child from an earlier start() first. stop() leaves pending_ alone, so it is cleared
    // separately.
    stop();
    pending_.clear();
    if (argv.empty()) {
        error = "no program to run";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // The death signal covers only a parent that dies after this call; the parent check
        // catches one that died between fork and here. Linux ties the signal to the thread that
        // forked, so start() belongs on a thread that outlives the child.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<std::string> args = argv;
        std::vector<char*> cargv;
        for (auto& a : args)
            cargv.push_back(a.data());
        cargv.push_back(nullptr);
        // execvp() returns only on failure. _exit() then skips the exit handlers and stdio buffers
        // inherited from the parent; 127 is the shell's status for a command that was not found.
        execvp(cargv[0], cargv.data());
        std::fprintf(stderr, "cannot run %s: %s\n", cargv[0], std::strerror(errno));
        _exit(127);
    }
    // While the parent held this write end, read() would never report the end of the child's
    // output.
    close(fds[1]);
    pid_ = pid;
    outFd_ = fds[0];

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string text;
    while (port_ == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error = "it did not report its port within " + std::to_string(timeout.count() / 1000) + " s";
            break;
        }
        pollfd p{outFd_, POLLIN, 0};
        // A timeout and an interrupted wait both come back here; the time left is recomputed, so
        // the total stays within the deadline.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[512];
        const ssize_t n = read(outFd_, chunk, sizeof chunk);
        if (n <= 0) {
            std::string how;
            // The output can end before the child can be reaped; the message then carries no exit
            // status.
            error = "it ended before it was ready" + (endedOnItsOwn(how) ? " (" + how + ")" : std::string());
            break;
        }
        text.append(chunk, static_cast<std::size_t>(n));
        const auto at = text.find("listening on ");
        const auto eol = at == std::string::npos ? std::string::npos : text.find('\n', at);
        // Waits for the whole line: "listening on 80" followed by "80\n" in the next read must
        // give 8080, not 80.
        if (eol == std::string::npos) continue;
        // 13 is the length of "listening on ". From "listening on 8080\nready", port_ becomes 8080
        // and pending_ "ready".
        port_ = std::atoi(text.c_str() + at + 13);
        pending_ = text.substr(eol + 1);
        if (port_ <= 0 || port_ > 65535) {
            error = "it reported no usable port";
            // Back to 0, which the check after the loop takes as failure; 70000 or a word in place
            // of the number ends up here.
            port_ = 0;
            break;
        }
    }
    if (port_ == 0) {
        stop();
        return false;
    }
    return true;
}

bool ServerChild::endedOnItsOwn(std::string& how) {
    if (pid_ <= 0) return false;
    int status = 0;
    // WNOHANG gives 0 while the child runs. Success reaps it, so an ending is reported once and
    // stop() cannot signal a reused id. The pipe stays open for output not yet read.
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    how = describe(status);
    return true;
}

void ServerChild::stop(std::chrono::milliseconds grace) {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + grace;
        bool ended = false;
        // Checks every 10 ms, about 100 times in the default second. With a grace of 0 the loop is
        // skipped and SIGKILL follows at once.
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            ended = waitpid(pid_, &status, WNOHANG) == pid_;
            if (!ended) usleep(10'000);
        }
        if (!ended) {
            kill(pid_, SIGKILL);
            // This wait may block, as SIGKILL cannot be caught or ignored.
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    if (outFd_ >= 0) close(outFd_);
    outFd_ = -1;
    port_ = 0;
}

ServerChild::~ServerChild() {
    stop();
}

} // namespace platform
