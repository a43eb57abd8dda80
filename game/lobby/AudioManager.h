#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"

#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

/// The sound switchboard: the sound, music and vibration settings, the music volume, and the
/// sources that play the background music, the effects and the turn-time warning. Every
/// component that plays an effect asks `SoundOn` first.
class AudioManager : public engine::Singleton<AudioManager> {
  public:
    /// Plays the turn-time warning.
    engine::AudioSource* asTimeOuAudio = nullptr;
    /// Music volume step, 0 to 3.
    int Volume = 3;
    /// The three settings stay off until `SetSound` applies the stored ones.
    bool SoundOn = false;
    bool VibrationOn = false;
    bool MusicOn = false;
    engine::AudioSource* BGSound = nullptr;
    engine::AudioSource* SFXSound = nullptr;
    /// Effect clips; element 0 is the button click.
    std::vector<engine::AudioClip> AllAudioClip;
    /// Music clips; element 0 is the lobby music, the others belong to the match settings.
    std::vector<engine::AudioClip> BGAllAudioClip;
    /// The time-running-out clip.
    engine::AudioClip LessTime;

    void deserialize(engine::FieldReader& f) override;
    /// Publishes `Inst`; makes its own sources for any the scene did not assign, and takes the
    /// default clips when the scene names none.
    void onAwake() override;
    /// Applies the sound settings the backend sends ("UGS", and those of the login reply).
    void onEnable() override;
    void onDisable() override;

    /// Applies the stored settings: a missing key is stored as "true" first; music starts or
    /// stops to match. A value that is no boolean stops here, leaving that flag and the later
    /// ones as they were and the music untouched.
    void SetSound();
    /// Plays `clip` on the effects source when sound is on.
    void PlaySFXSound(const engine::AudioClip& clip);
    /// The button click: the first effect clip.
    void PlayClickSound();
    /// Makes `clip` the music and starts it unless already playing, when music is on.
    void PlayBGSound(const engine::AudioClip& clip);
    void StopBGSound();
    /// Steps 0..3 give 0.2, 0.5, 0.8 and 1.0 of full volume; other values change nothing.
    void SetBgVolume(int vol);
    /// Plays `clip` on the time-warning source when sound is on.
    void TimeOutSoundSource(const engine::AudioClip& clip);
    void StopTimeOutAudioClip();

    /// Music clip `index`, or an empty clip when the list is shorter.
    [[nodiscard]] engine::AudioClip bgClip(std::size_t index) const;

  private:
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
