#pragma once
#include "engine/scene/Behaviour.h"
#include "game/core/Json.h"

namespace game {

/// In-match chat and emoji.
/// Declared with the operations other subsystems call; its own issue fills them in.
class PlayingChat : public engine::Behaviour {
public:
    static inline PlayingChat* Inst = nullptr;

    void awake() override;
    void onDestroy() override;

    /// Quick-chat list "GQCM".
    virtual void SetSeverPredefineMsg(const Json& data);
    /// Chat bubble "SMIT".
    virtual void DisplyMsgOnUserProfile(const Json& data);
    /// Emoji bubble "SEMOJI".
    virtual void DisplayImojiOnUserProfile(const Json& data);
};

} // namespace game
