#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"
#include "platform/json/Json.h"

#include <vector>

namespace game {

/// The profile screen.
/// Declared with the operations other subsystems call; its own issue fills them in.
class UserProfile : public engine::Singleton<UserProfile> {
  public:
    /// Takes the profile "MP" and the avatar list "GAL".
    void onEnable() override;
    void onDisable() override;

    /// Profile reply "MP".
    void OnReceiveMPData(const platform::Json& data);
    /// Avatar list reply "GAL" (starts the screen's fill sequence).
    void OnReceiveGALEvent(const platform::Json& data);
    /// Reloads the pictures after an avatar change.
    void updateProfilePicture();

  private:
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
