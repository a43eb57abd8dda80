/*
 * Holds the sound settings and plays music, effects and the time warning through three audio
 * sources. deserialize takes sources and clips from the scene, onAwake fills the gaps, and from
 * onEnable to onDisable a "UGS" reply runs SetSound, which reads the flags from the settings
 * store. The play methods test those flags and the stop methods do not.
 */
#include "game/lobby/AudioManager.h"

#include "engine/assets/FieldReader.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"
#include "platform/prefs/SettingsStore.h"

#include <array>

using platform::JsonRead;

namespace game {

namespace {

std::vector<engine::AudioClip> clipsNamed(const std::vector<std::string>& names) {
    std::vector<engine::AudioClip> out;
    for (const auto& n : names)
        out.push_back(engine::AudioClipLibrary::instance().get(n));
    return out;
}

} // namespace

void AudioManager::deserialize(engine::FieldReader& f) {
    f.ref("asTimeOuAudio", asTimeOuAudio);
    f.ref("BGSound", BGSound);
    f.ref("SFXSound", SFXSound);
    Volume = f.getInt("Volume", Volume);
    // Without this key the list stays as it was; if it is still empty in onAwake, the default
    // clips are taken.
    if (f.has("AllAudioClip")) AllAudioClip = clipsNamed(f.getStringList("AllAudioClip"));
    if (f.has("BGAllAudioClip")) BGAllAudioClip = clipsNamed(f.getStringList("BGAllAudioClip"));
    if (f.has("LessTime")) LessTime = engine::AudioClipLibrary::instance().get(f.getString("LessTime"));
}

void AudioManager::onAwake() {
    // A manager made in code (the desktop client, tools) has no scene to hand it sources.
    auto own = [this](engine::AudioSource*& s, bool loop) {
        // A source the scene assigned keeps its own loop setting. A missing one is created,
        // looping for music and not for the other two.
        if (s) return;
        s = gameObject().addComponent<engine::AudioSource>();
        s->loop = loop;
    };
    own(BGSound, true);
    own(SFXSound, false);
    own(asTimeOuAudio, false);
    if (AllAudioClip.empty()) AllAudioClip = clipsNamed({"ButtonClick"});
    if (BGAllAudioClip.empty()) BGAllAudioClip = clipsNamed({"LobbyMusic", "MatchMusic", "MatchMusicAlt"});
    if (LessTime.empty()) LessTime = engine::AudioClipLibrary::instance().get("LessTime");
}

void AudioManager::onEnable() {
    using Reply = BackendReplies::Reply;
    // The callback holds `this`. Keeping the subscription in replies_ ends it in onDisable or, at
    // the latest, with the manager.
    replies_.push_back(
        BackendReplies::subscribe("UGS", "AudioManager.SetSound", [this](const Reply&) { SetSound(); }));
}

void AudioManager::onDisable() {
    replies_.clear();
}

void AudioManager::SetSound() {
    auto& store = platform::SettingsStore::instance();
    const std::array<std::pair<const char*, bool*>, 3> keys{
        {{"SoundOn", &SoundOn}, {"MusicOn", &MusicOn}, {"VibrationOn", &VibrationOn}}};
    for (auto& [key, flag] : keys) {
        if (!store.hasKey(key)) store.setString(key, "true");
        const std::string text = store.getString(key);
        const auto value = JsonRead::parseBool(text);
        // Flags are applied one by one in the order of `keys`: a bad "MusicOn" leaves SoundOn
        // already updated, but VibrationOn and the playing music untouched.
        if (!value) {
            platform::Log::error(std::string("sound settings: \"") + key + "\" holds \"" + text +
                                 "\", not a boolean");
            return;
        }
        *flag = *value;
    }
    if (!BGSound) return;
    if (MusicOn) {
        // A clip already set is kept, so match music carries on when the settings are applied
        // again; an empty source gets the lobby music.
        if (BGSound->clip().empty()) BGSound->setClip(bgClip(0));
        if (!BGSound->isPlaying()) BGSound->play();
    } else {
        BGSound->stop();
    }
}

void AudioManager::PlaySFXSound(const engine::AudioClip& clip) {
    if (!SoundOn || !SFXSound || clip.empty()) return;
    SFXSound->setClip(clip);
    SFXSound->play();
}

void AudioManager::PlayClickSound() {
    if (!AllAudioClip.empty()) PlaySFXSound(AllAudioClip.front());
}

void AudioManager::PlayBGSound(const engine::AudioClip& clip) {
    if (!MusicOn || !BGSound) return;
    BGSound->setClip(clip);
    if (!BGSound->isPlaying()) BGSound->play();
}

void AudioManager::StopBGSound() {
    if (BGSound) BGSound->stop();
}

void AudioManager::SetBgVolume(int vol) {
    static constexpr std::array<float, 4> kSteps{0.2f, 0.5f, 0.8f, 1.0f};
    // The range check guards the array index below: kSteps has four entries, so step 3, full
    // volume, is the last.
    if (vol < 0 || vol > 3 || !BGSound) return;
    BGSound->setVolume(kSteps[static_cast<std::size_t>(vol)]);
}

void AudioManager::TimeOutSoundSource(const engine::AudioClip& clip) {
    if (!SoundOn || !asTimeOuAudio || clip.empty()) return;
    asTimeOuAudio->setClip(clip);
    asTimeOuAudio->play();
}

void AudioManager::StopTimeOutAudioClip() {
    if (asTimeOuAudio) asTimeOuAudio->stop();
}

engine::AudioClip AudioManager::bgClip(std::size_t index) const {
    return index < BGAllAudioClip.size() ? BGAllAudioClip[index] : engine::AudioClip{};
}

} // namespace game
