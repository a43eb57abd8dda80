#pragma once
// The dev backend and room service (one node process of devserver/) started for one run of the
// app on a free loopback port, and stopped with it.
#include "platform/process/ServerChild.h"

#include <string>
#include <thread>
#include <vector>

namespace desktop {

class DevServices {
  public:
    /// How long the services may take to report their port.
    static constexpr int kStartSeconds = 20;

    DevServices() = default;
    ~DevServices();
    DevServices(const DevServices&) = delete;
    DevServices& operator=(const DevServices&) = delete;

    /// Starts `node devserver/src/main.js --port 0` with `extraArgs` and waits for its port. The
    /// accounts go to devserver/data unless $DEVSERVER_DB names another database. False with
    /// `error` set when it did not come up (nothing is left running then).
    bool start(const std::vector<std::string>& extraArgs, std::string& error);
    /// Stops the services; nothing when not running.
    void stop();

    [[nodiscard]] int port() const { return child_.port(); }
    [[nodiscard]] bool running() const { return child_.running(); }
    /// The process id of the services, -1 when not running.
    [[nodiscard]] int pid() const { return child_.pid(); }
    /// Whether the services ended on their own since the last call; `how` says how.
    bool endedOnItsOwn(std::string& how) { return child_.endedOnItsOwn(how); }

    /// The devserver folder: $TABRIX_DEVSERVER_DIR, else next to the assets folder.
    [[nodiscard]] static std::string folder();

  private:
    platform::ServerChild child_;
    std::thread forwarder_;
};

} // namespace desktop
