#pragma once
#include "engine/scene/Singleton.h"

#include <functional>
#include <memory>

namespace platform {
class HttpClient;
}

namespace game {

/// Whether there is any network, for everything that must decide whether to try.
class NetworkCheck : public engine::Singleton<NetworkCheck, engine::SecondInstance::RemovesItsObject> {
  public:
    NetworkCheck();
    ~NetworkCheck() override;

    /// True when the platform reports any network reachability.
    [[nodiscard]] static bool IsInternetConnection();
    /// Downloads the configured probe page, then calls `isConnected(true)` on success, else false.
    /// Without a probe address it answers false at once.
    void IsOurServerConnected(std::function<void(bool)> isConnected);

  private:
    std::unique_ptr<platform::HttpClient> http_;
};

} // namespace game
