/*
 * Runs the settings screen with the switch sprites as the current state: a click reads the pressed
 * button's sprite, inverts it and carries the result to `AudioManager`, the settings store, both
 * sprites and the backend. Volume takes another path: a click changes it in `AudioManager` and
 * repaints the bar, and closing the screen stores it. `onAwake` has to run before the click
 * handlers, because they work on the button pairs it finds.
 */
#include "game/lobby/Settings.h"

#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/backend/SendRequest.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/PanelScaleIn.h"
#include "game/lobby/SettingSwitch.h"
#include "platform/prefs/SettingsStore.h"

namespace game {

namespace {

using engine::Vector3;
using Switch = SettingSwitch;

constexpr const char* kFill = "fill_seekbar";
constexpr const char* kUnfill = "unfill_seekbar";
// The name under which the fill is started and stopped; both calls must use the same one.
constexpr const char* kFillSequence = "EnableMusicBard";

} // namespace

void Settings::deserialize(engine::FieldReader& f) {
    f.ref("Popup", Popup);
    f.ref("MusicBar_Bg", MusicBar_Bg);
}

void Settings::onAwake() {
    // A reference that is already set is kept; the search by name only fills a gap.
    if (!MusicBar_Bg) MusicBar_Bg = gameObject().findDescendant("MusicBar_Bg");
    if (!Popup) Popup = gameObject().findDescendant("Popup");
    music_ = pairOf("MusicBtns");
    sound_ = pairOf("SoundBtns");
    vibration_ = pairOf("Vibrationbtns");
}

Settings::Pair Settings::pairOf(const char* group) {
    engine::GameObject* g = gameObject().findDescendant(group);
    // A missing group gives two null images: `show` skips them and `toggled` returns nothing, so
    // clicks on that pair have no effect.
    if (!g) return {};
    return {Switch::imageNamed(*g, "Btn_ON"), Switch::imageNamed(*g, "Btn_Off")};
}

// Returns the opposite of the state on display. With music on, the On button shows "on_selected"
// and the Off button "off_unselected"; both read as true, so pressing either one returns false.
std::optional<bool> Settings::toggled(const Pair& p, int isOn) {
    const bool onButton = isOn == 1;
    const auto was = Switch::shownState(onButton ? p.on : p.off, onButton);
    if (!was) return std::nullopt;
    return !*was;
}

void Settings::OpenSettingsScreen() {
    // The sprites are refreshed before the object is scaled up, so the screen comes up with the
    // current settings.
    SetSettingScreen();
    gameObject().transform().setLocalScale(Vector3::one());
    PanelScaleIn::open(Popup);
}

void Settings::SetSettingScreen() {
    // Without an audio manager all three switches show off.
    const AudioManager* audio = AudioManager::Inst;
    const bool musicOn = audio && audio->MusicOn;
    Switch::show(sound_.on, sound_.off, audio && audio->SoundOn);
    Switch::show(vibration_.on, vibration_.off, audio && audio->VibrationOn);
    if (musicOn)
        EnableMusicBard();
    else
        DisableMusicBar();
    Switch::show(music_.on, music_.off, musicOn);
    // Painted last, so the bar shows the volume whichever branch ran above.
    showVolume();
}

void Settings::OnClickMusicOnOffBtns(int isOn) {
    const auto now = toggled(music_, isOn);
    // With no readable state there is nothing to invert, so the click ends before anything is
    // changed, stored or sent.
    if (!now) return;
    AudioManager* audio = AudioManager::Inst;
    if (audio) audio->MusicOn = *now;
    if (*now) {
        Switch::store("MusicOn", true);
        EnableMusicBard();
        // Turning music on starts background clip 0 rather than resuming an earlier one.
        if (audio) audio->PlayBGSound(audio->bgClip(0));
    } else {
        DisableMusicBar();
        Switch::store("MusicOn", false);
        if (audio) audio->StopBGSound();
    }
    Switch::click();
    Switch::show(music_.on, music_.off, *now);
    sendSettings();
}

void Settings::OnClickSoundOnOffBtns(int isOn) {
    const auto now = toggled(sound_, isOn);
    if (!now) return;
    if (AudioManager::Inst) AudioManager::Inst->SoundOn = *now;
    Switch::store("SoundOn", *now);
    // After the switch: turning sound off is silent, turning it on clicks.
    Switch::click();
    Switch::show(sound_.on, sound_.off, *now);
    sendSettings();
}

void Settings::OnClickVibrationBtns(int isOn) {
    const auto now = toggled(vibration_, isOn);
    if (!now) return;
    Switch::click();
    if (AudioManager::Inst) AudioManager::Inst->VibrationOn = *now;
    Switch::store("VibrationOn", *now);
    Switch::show(vibration_.on, vibration_.off, *now);
    sendSettings();
}

void Settings::OnClickVolumeBar() {
    Switch::click();
    AudioManager* audio = AudioManager::Inst;
    if (!audio) return;
    // The direction turns before the step is taken, which keeps the volume within 0 to 3. From 2
    // going up, the clicks give 3, 2, 1, 0, 1.
    if (audio->Volume <= 0) incrimentalValue = 1;
    if (audio->Volume >= 3) incrimentalValue = -1;
    audio->Volume += incrimentalValue;
    audio->SetBgVolume(audio->Volume);
    showVolume();
}

void Settings::OnClickCloseBtn() {
    Switch::click();
    CloseSettingScreen();
}

void Settings::CloseSettingScreen() {
    // The volume steps are not stored as they happen; this is where the final value is saved.
    if (AudioManager::Inst)
        platform::SettingsStore::instance().setInt("BGVolume", AudioManager::Inst->Volume);
    gameObject().transform().setLocalScale(Vector3::zero());
}

void Settings::DisableMusicBar() {
    // A fill still running would paint the bar again.
    stopSequence(kFillSequence);
    for (engine::Image* s : segments())
        s->setSprite(kUnfill);
}

void Settings::EnableMusicBard() {
    stopSequence(kFillSequence);
    startSequence(fillBar(), kFillSequence);
}

engine::Sequence Settings::fillBar() {
    // The number of steps is fixed at the start; the check inside the loop covers a bar that has
    // since lost segments. Four segments take three waits, 1.5 seconds, from the first to the
    // last.
    const std::size_t n = segments().size();
    for (std::size_t i = 0; i < n; ++i) {
        // Looked up again after each wait: the bar's objects may have changed meanwhile.
        const auto bar = segments();
        if (i < bar.size()) showSegment(bar[i], i);
        co_await engine::WaitSeconds{0.5f};
    }
}

bool Settings::IsShown() const {
    // Any scale other than exactly zero counts as shown, including one partway through an
    // animation.
    return !(gameObject().transform().localScale() == Vector3::zero());
}

std::vector<engine::Image*> Settings::segments() const {
    std::vector<engine::Image*> out;
    if (!MusicBar_Bg) return out;
    // Children without an image are left out, so a segment's index counts images, not children.
    for (std::size_t i = 0; i < MusicBar_Bg->childCount(); ++i)
        if (auto* img = MusicBar_Bg->child(i)->getComponent<engine::Image>()) out.push_back(img);
    return out;
}

void Settings::showVolume() {
    const auto bar = segments();
    for (std::size_t i = 0; i < bar.size(); ++i)
        showSegment(bar[i], i);
}

void Settings::showSegment(engine::Image* segment, std::size_t index) {
    // Without an audio manager the bar is drawn as for volume 3.
    const int volume = AudioManager::Inst ? AudioManager::Inst->Volume : 3;
    // The comparison includes the volume itself: volume 0 fills segment 0, and volume 3 fills
    // segments 0 to 3.
    segment->setSprite(static_cast<int>(index) <= volume ? kFill : kUnfill);
}

void Settings::sendSettings() {
    SendRequest(&SocketEventManager::SEND_UGS);
}

} // namespace game
