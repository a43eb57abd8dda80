/*
 * Models playback as a clock: play() resets time_ and records the play with the AudioDevice, and
 * update() advances the time until the clip wraps or stops. playing_ and paused_ are never both
 * true, so unPause() resumes only what pause() halted. stop(), which onDisable() also runs,
 * discards the position.
 */
#include "engine/audio/AudioSource.h"

#include "engine/app/Application.h"
#include "engine/assets/FieldReader.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioDevice.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace engine {

namespace {
double now() {
    auto* app = Application::currentOrNull();
    return app ? app->time().time() : 0.0;
}
} // namespace

void AudioSource::setClip(AudioClip c) {
    // Changing the clip stops the old one, as on the phone.
    if (c.name != clip_.name) stop();
    // A clip of the same name keeps its playback position, but its new length counts from the next
    // update().
    clip_ = std::move(c);
}

void AudioSource::setClip(const std::string& name) {
    setClip(AudioClipLibrary::instance().get(name));
}

void AudioSource::setVolume(float v) {
    // NaN becomes silence first, because clamping would pass it through.
    volume_ = std::isnan(v) ? 0.0f : mathf::clamp01(v);
}

void AudioSource::play() {
    if (clip_.empty() || !isActiveAndEnabled()) return;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    // A play started during a frame's updates begins counting with the next frame.
    if (auto* app = Application::currentOrNull()) startFrame_ = app->time().frameCount();
    AudioDevice::instance().record({gameObject().name(), clip_.name, volume_, false, mute, now()});
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::pause() {
    if (playing_) {
        playing_ = false;
        paused_ = true;
    }
}

void AudioSource::unPause() {
    if (paused_ && isActiveAndEnabled()) {
        paused_ = false;
        playing_ = true;
    }
}

void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
    if (c.empty() || !isActiveAndEnabled()) return;
    // The scale is clamped before it multiplies the source's volume: volume_ 0.5 with a scale of 3
    // is recorded as 0.5.
    AudioDevice::instance().record(
        {gameObject().name(), c.name, volume_ * mathf::clamp01(volumeScale), true, mute, now()});
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::update() {
    if (!playing_) return;
    auto* app = Application::currentOrNull();
    if (!app || app->time().frameCount() == startFrame_) return;
    // Only the size of the pitch counts, so a negative pitch also runs forwards.
    time_ += app->time().deltaTime() * std::fabs(pitch);
    if (time_ < clip_.length) return;
    // Keeping the overshoot stops loops from drifting: length 2 and time_ 2.3 continue at 0.3. A
    // looping clip of length 0 stops, since fmod by zero would give NaN.
    if (loop && clip_.length > 0)
        time_ = std::fmod(time_, clip_.length);
    else
        stop();
}

void AudioSource::deserialize(FieldReader& f) {
    // Must come before the lookup below, which would otherwise return the old or default length.
    // The length goes into the shared library, so later lookups of this name get it too.
    if (f.has("clipLength"))
        AudioClipLibrary::instance().define(f.getString("clip"), f.getFloat("clipLength", 0));
    clip_ = AudioClipLibrary::instance().get(f.getString("clip", clip_.name));
    setVolume(f.getFloat("volume", volume_));
    pitch = f.getFloat("pitch", pitch);
    loop = f.getBool("loop", loop);
    playOnAwake = f.getBool("playOnAwake", playOnAwake);
    mute = f.getBool("mute", mute);
    if (f.has("enabled")) setEnabled(f.getBool("enabled", true));
}

} // namespace engine
