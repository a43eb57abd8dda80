#pragma once
#include "engine/scene/Behaviour.h"
#include "game/core/Json.h"

namespace game {

/// The feedback screen.
/// Declared with the operations other subsystems call; its own issue fills them in.
class FeedBack : public engine::Behaviour {
  public:
    static inline FeedBack* Inst = nullptr;

    void awake() override;
    void onDestroy() override;

    /// Feedback list "GAF".
    virtual void OnReceiveFeedbackUsers(const Json& data);
};

} // namespace game
