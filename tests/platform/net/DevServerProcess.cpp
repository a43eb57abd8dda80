#include "platform/net/DevServerProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tabrix::test {

namespace {
constexpr auto kStartTimeout = std::chrono::seconds(15);
}

DevServerProcess::DevServerProcess(const std::string& script, std::vector<std::string> args) {
    const std::string dir = std::string(TABRIX_SOURCE_DIR) + "/devserver";
    std::vector<std::string> argv{"node", dir + "/" + script, "--port", "0"};
    argv.insert(argv.end(), args.begin(), args.end());

    int fds[2];
    if (pipe(fds) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error_ = std::string("fork: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid == 0) {
        // The server must not outlive a crashed test run.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> cargv;
        for (auto& a : argv)
            cargv.push_back(a.data());
        cargv.push_back(nullptr);
        execvp("node", cargv.data());
        _exit(127);
    }
    close(fds[1]);
    pid_ = pid;
    stdoutFd_ = fds[0];

    std::string buffer;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (port_ == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error_ = "server did not report its port in time";
            break;
        }
        pollfd p{stdoutFd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[256];
        const ssize_t n = read(stdoutFd_, chunk, sizeof chunk);
        if (n <= 0) {
            error_ = "server exited before it was ready";
            break;
        }
        buffer.append(chunk, static_cast<std::size_t>(n));
        const auto at = buffer.find("listening on ");
        const auto eol = at == std::string::npos ? std::string::npos : buffer.find('\n', at);
        if (eol != std::string::npos) port_ = std::stoi(buffer.substr(at + 13, eol - at - 13));
    }
    // Later output is not read; keep the pipe from blocking the server.
    fcntl(stdoutFd_, F_SETFL, O_NONBLOCK);
}

DevServerProcess::~DevServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            usleep(10'000);
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    if (stdoutFd_ >= 0) close(stdoutFd_);
}

std::string DevServerProcess::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

} // namespace tabrix::test
