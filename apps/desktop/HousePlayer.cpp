/*
 * Runs a headless client as a child process. start() ends an earlier child first, does the checks
 * that can fail with a clear message before forking, and keeps the child's pid, which stop() later
 * signals and reaps. That pid is the only state, with -1 meaning there is no child.
 */
#include "apps/desktop/HousePlayer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace desktop {

std::string HousePlayer::program() {
    if (const char* p = std::getenv("TABRIX_SIM"); p && *p) return p;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "tabrix-sim";
    // build/<preset>/apps/desktop/tabrix and build/<preset>/apps/tabrix-sim.
    return (self.parent_path() / ".." / "tabrix-sim").lexically_normal().string();
}

bool HousePlayer::start(const std::string& baseUrl, const std::string& game, int boot,
                        const std::string& logFile, std::string& error) {
    stop();
    const std::string exe = program();
    if (access(exe.c_str(), X_OK) != 0) {
        error = "no house player program at " + exe + " (build tabrix-sim, or set TABRIX_SIM)";
        return false;
    }
    std::vector<std::string> args{exe,          "client", "--bot",  "--forever",
                                  "--base-url", baseUrl,  "--name", "House",
                                  "--game",     game,     "--boot", std::to_string(boot)};
    // O_CLOEXEC closes this descriptor at exec, while the dup2 copies on stdout and stderr lack
    // the flag and stay open.
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log < 0) {
        error = "cannot write " + logFile + ": " + std::strerror(errno);
        return false;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        close(log);
        return false;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after prctl; a changed parent pid shows
        // it died earlier, so the child quits by itself.
        if (getppid() != parent) _exit(1);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        const int none = open("/dev/null", O_RDONLY);
        if (none >= 0) dup2(none, STDIN_FILENO);
        std::vector<char*> cargv;
        for (auto& a : args)
            cargv.push_back(a.data());
        // execv needs a null-terminated array. The pointers refer into args, which must not change
        // before the call.
        cargv.push_back(nullptr);
        execv(cargv[0], cargv.data());
        // Reached only when execv fails; stderr is the log by now, so the message lands there.
        std::fprintf(stderr, "cannot run %s: %s\n", cargv[0], std::strerror(errno));
        _exit(127);
    }
    close(log);
    pid_ = pid;
    return true;
}

void HousePlayer::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // waitpid gives 0 only while the child still runs; a reaped child or an error ends the loop.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
}

HousePlayer::~HousePlayer() {
    stop();
}

} // namespace desktop
