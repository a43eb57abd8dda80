#pragma once
#include "engine/scene/Behaviour.h"
#include "game/core/BackendReplies.h"
#include "game/core/Json.h"

#include <vector>

namespace game {

/// The feedback screen.
/// Declared with the operations other subsystems call; its own issue fills them in.
class FeedBack : public engine::Behaviour {
  public:
    static inline FeedBack* Inst = nullptr;

    void awake() override;
    /// Takes the feedback list "GAF".
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    /// Feedback list "GAF".
    void OnReceiveFeedbackUsers(const Json& data);

  private:
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
