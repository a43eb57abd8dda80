#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/Json.h"

namespace game {

/// The profile screen.
/// Declared with the operations other subsystems call; its own issue fills them in.
class UserProfile : public engine::Singleton<UserProfile> {
  public:
    /// Profile reply "MP".
    virtual void OnReceiveMPData(const Json& data);
    /// Avatar list reply "GAL" (starts the screen's fill sequence).
    virtual void OnReceiveGALEvent(const Json& data);
    /// Reloads the pictures after an avatar change.
    virtual void updateProfilePicture();
};

} // namespace game
