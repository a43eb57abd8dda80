#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>

namespace engine {

/// Plays one clip. Playback time runs on game time; a clip that is not looping stops at its end.
/// A disabled source (or one on an inactive object) does not play, as on the phone.
class AudioSource : public Behaviour {
  public:
    [[nodiscard]] const AudioClip& clip() const { return clip_; }
    void setClip(AudioClip c);
    /// Looks the clip up by name in the clip library ("" clears it).
    void setClip(const std::string& name);

    [[nodiscard]] float volume() const { return volume_; }
    /// Clamped to 0..1.
    void setVolume(float v);
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    /// From the start of the clip; ignored without a clip or while disabled.
    void play();
    void stop();
    void pause();
    void unPause();
    /// Plays a clip over whatever this source plays, without changing its state.
    void playOneShot(const AudioClip& c, float volumeScale = 1);
    [[nodiscard]] bool isPlaying() const { return playing_; }
    /// Seconds into the clip.
    [[nodiscard]] float time() const { return time_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void deserialize(FieldReader& f) override;

  private:
    AudioClip clip_;
    float volume_ = 1;
    float time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    std::uint64_t startFrame_ = 0;
};

} // namespace engine
