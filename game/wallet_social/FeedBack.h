#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/Json.h"

namespace game {

/// The feedback screen.
/// Declared with the operations other subsystems call; its own issue fills them in.
class FeedBack : public engine::Singleton<FeedBack> {
  public:
    /// Feedback list "GAF".
    virtual void OnReceiveFeedbackUsers(const Json& data);
};

} // namespace game
