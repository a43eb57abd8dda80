#include "apps/desktop/DevServices.h"

#include "engine/assets/AssetRoot.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace desktop {

std::string DevServices::folder() {
    if (const char* d = std::getenv("TABRIX_DEVSERVER_DIR"); d && *d) return d;
    return (engine::assetsRoot() / ".." / "devserver").lexically_normal().string();
}

bool DevServices::start(const std::vector<std::string>& extraArgs, std::string& error) {
    stop(); // what is left of an earlier run, ended or not
    const std::string dir = folder();
    std::vector<std::string> args{"node", dir + "/src/main.js", "--port", "0"};
    // A server on a port picked at start keeps nothing by default; the app's accounts should
    // survive a restart, so it gets the data folder's database unless told otherwise.
    const char* db = std::getenv("DEVSERVER_DB");
    if (!db || !*db) args.insert(args.end(), {"--db", dir + "/data/devserver.sqlite"});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    if (!child_.start(args, std::chrono::seconds(kStartSeconds), error)) {
        error = "the dev services (" + dir + ") did not start: " + error;
        return false;
    }
    if (!child_.pendingOutput().empty()) std::fputs(child_.pendingOutput().c_str(), stderr);
    // The server's later lines go to the app's stderr: a full pipe would stall the server. The
    // thread reads its own copy of the pipe and closes it at the end of the output.
    const int fd = dup(child_.outputFd());
    if (fd >= 0) {
        forwarder_ = std::thread([fd] {
            char chunk[512];
            for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
                std::fwrite(chunk, 1, static_cast<std::size_t>(n), stderr);
            close(fd);
        });
    }
    return true;
}

void DevServices::stop() {
    child_.stop(std::chrono::seconds(2));
    if (forwarder_.joinable()) forwarder_.join();
}

DevServices::~DevServices() {
    stop();
}

} // namespace desktop
