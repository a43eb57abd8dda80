#pragma once
#include "game/core/Json.h"
#include "game/core/Singleton.h"

namespace game {

/// The feedback screen.
/// Declared with the operations other subsystems call; its own issue fills them in.
class FeedBack : public Singleton<FeedBack> {
  public:
    /// Feedback list "GAF".
    virtual void OnReceiveFeedbackUsers(const Json& data);
};

} // namespace game
