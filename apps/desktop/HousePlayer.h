#pragma once
// A house player for one run of the app: `tabrix-sim client --bot --forever` against the run's
// dev services, so one person can play online on one machine. It ends with the app (also when
// the app crashes); its lines go to a log file.
#include <string>

namespace desktop {

class HousePlayer {
  public:
    HousePlayer() = default;
    ~HousePlayer();
    HousePlayer(const HousePlayer&) = delete;
    HousePlayer& operator=(const HousePlayer&) = delete;

    /// Starts the player on the backend at `baseUrl` for tables of `game` ("8ball", "9ball") and
    /// fee `boot`; its output goes to `logFile`. False with `error` set when it could not start.
    bool start(const std::string& baseUrl, const std::string& game, int boot, const std::string& logFile,
               std::string& error);
    /// SIGTERM, then SIGKILL after two seconds; nothing when not running.
    void stop();
    [[nodiscard]] bool running() const { return pid_ > 0; }

    /// The headless client program: $TABRIX_SIM, else `tabrix-sim` of the same build.
    [[nodiscard]] static std::string program();

  private:
    int pid_ = -1;
};

} // namespace desktop
