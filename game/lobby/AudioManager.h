#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

/// The sound switchboard.
/// Declared with the operations other subsystems call; its own issue fills them in.
class AudioManager : public engine::Behaviour {
public:
    static inline AudioManager* Inst = nullptr;

    bool SoundOn = false;
    bool MusicOn = false;
    bool VibrationOn = false;

    void awake() override;
    void onDestroy() override;

    /// Applies the stored sound, music and vibration settings.
    virtual void SetSound();
};

} // namespace game
