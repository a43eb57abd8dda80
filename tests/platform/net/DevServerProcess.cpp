/*
 * Starts a devserver script under node and keeps a failed start as text for error(), so callers
 * check port() before they use baseUrl().
 */
#include "platform/net/DevServerProcess.h"

#include <chrono>
#include <fcntl.h>

namespace tabrix::test {

DevServerProcess::DevServerProcess(const std::string& script, std::vector<std::string> args) {
    const std::string dir = std::string(TABRIX_SOURCE_DIR) + "/devserver";
    // The caller's arguments follow the fixed port pair, so "--quiet" gives: node, script path,
    // --port, 0, --quiet.
    std::vector<std::string> argv{"node", dir + "/" + script, "--port", "0"};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!child_.start(argv, std::chrono::seconds(15), error_)) error_ = "server: " + error_;
    // Later output is not read; keep the pipe from blocking the server.
    if (child_.outputFd() >= 0) fcntl(child_.outputFd(), F_SETFL, O_NONBLOCK);
}

DevServerProcess::~DevServerProcess() = default;

std::string DevServerProcess::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(child_.port());
}

} // namespace tabrix::test
