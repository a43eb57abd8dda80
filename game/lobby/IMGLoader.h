#pragma once
#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>

namespace platform {
class HttpClient;
}

namespace game {

/// Downloads a player's picture from the backend's web address into the image on its object.
/// Pictures are drawn by the window from the image's sprite; here only whether one arrived.
class IMGLoader : public engine::Behaviour {
  public:
    IMGLoader();
    ~IMGLoader() override;

    /// Set once a picture has been shown.
    bool isLoaded = false;
    /// The address of the last load asked for: the backend's base address followed by the path.
    std::string requestedUrl;

    /// While enabled: downloads the base address joined to `url` as they stand (no separator
    /// added or removed); otherwise nothing.
    void LoadIMG(const std::string& url);
    /// Abandons a running download.
    void onDisable() override;

  private:
    std::unique_ptr<platform::HttpClient> http_;
    /// Bumped per load and on disable, so a late answer of an abandoned download is dropped.
    int generation_ = 0;
};

} // namespace game
