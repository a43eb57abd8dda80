#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"
#include "platform/json/Json.h"

#include <vector>

namespace game {

/// The feedback screen.
/// Declared with the operations other subsystems call; its own issue fills them in.
class FeedBack : public engine::Singleton<FeedBack> {
  public:
    /// Takes the feedback list "GAF".
    void onEnable() override;
    void onDisable() override;

    /// Feedback list "GAF".
    void OnReceiveFeedbackUsers(const platform::Json& data);

  private:
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
