/*
 * Runs the in-match menu: opening and closing by scale, the request to leave, and the music and
 * sound switches. A switch press reads the state from the pressed button's image, flips it, passes
 * it to AudioManager and the stored setting, redraws the pair, closes the menu and sends the
 * settings. Switching music on turns sound off and the other way round, so a press never leaves
 * both on, though both may be off.
 */
#include "game/match_ui/PlayingSetting.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/backend/SendRequest.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/lobby/SettingSwitch.h"

namespace game {

namespace {

using engine::Vector3;
using Switch = SettingSwitch;

} // namespace

void PlayingSetting::onAwake() {
    Btn_MusicOn = Switch::imageNamed(gameObject(), "Btn_MusicOn");
    Btn_MusicOff = Switch::imageNamed(gameObject(), "Btn_MusicOff");
    Btn_SoundOn = Switch::imageNamed(gameObject(), "Btn_SoundOn");
    Btn_SoundOff = Switch::imageNamed(gameObject(), "Btn_SoundOff");
}

void PlayingSetting::start() {
    // Without an AudioManager the pair shows off. The sound pair is not drawn here but in
    // SetBackMenuOnOpen.
    showPair(Btn_MusicOn, Btn_MusicOff, AudioManager::Inst && AudioManager::Inst->MusicOn);
}

void PlayingSetting::OnClickBtn(const std::string& btnName) {
    if (btnName == "close") {
        ClosePlayingPopUp();
    } else if (btnName == "leave") {
        if (auto* popup = ErrorPopUp::Inst) {
            popup->ShowErrorMsg("ExitGame", "Are you sure, you want to leave the game?");
            popup->PopUpType = "Exit";
            popup->SetBtnPosition(2);
        }
        ClosePlayingPopUp();
    }
}

void PlayingSetting::OnClickMusicOnOffBtns(int isOn) {
    const bool onButton = isOn == 1;
    auto* audio = AudioManager::Inst;
    // No value means that the image gave no readable state: nothing is toggled then, but the menu
    // still closes and the settings are still sent.
    if (const auto was = Switch::shownState(onButton ? Btn_MusicOn : Btn_MusicOff, onButton)) {
        // A button showing "on" gives `was` true and `now` false, whichever of the two buttons was
        // pressed.
        const bool now = !*was;
        if (audio) audio->MusicOn = now;
        Switch::store("MusicOn", now);
        if (now) {
            // The On button starts the match track, the Off button the lobby track.
            if (audio) audio->PlayBGSound(audio->bgClip(onButton ? 2 : 0));
            // The click comes before OnMusicStartSoundOff, which sets SoundOn to false.
            Switch::click();
            OnMusicStartSoundOff();
        } else {
            if (audio) audio->StopBGSound();
            Switch::click();
        }
        showPair(Btn_MusicOn, Btn_MusicOff, now);
    }
    ClosePlayingPopUp();
    sendSettings();
}

void PlayingSetting::OnClickSoundOnOffBtns(int isOn) {
    const bool onButton = isOn == 1;
    auto* audio = AudioManager::Inst;
    if (const auto was = Switch::shownState(onButton ? Btn_SoundOn : Btn_SoundOff, onButton)) {
        const bool now = !*was;
        if (audio) audio->SoundOn = now;
        Switch::store("SoundOn", now);
        if (now) OnSoundSartMusicOff();
        showPair(Btn_SoundOn, Btn_SoundOff, now);
        // After the switch: turning sound off is silent, turning it on clicks.
        Switch::click();
    }
    ClosePlayingPopUp();
    sendSettings();
}

void PlayingSetting::OnMusicStartSoundOff() {
    if (AudioManager::Inst) AudioManager::Inst->SoundOn = false;
    // Stored even when there is no AudioManager to tell, so the setting and the button pair still
    // agree.
    Switch::store("SoundOn", false);
    showPair(Btn_SoundOn, Btn_SoundOff, false);
    sendSettings();
}

void PlayingSetting::OnSoundSartMusicOff() {
    auto* audio = AudioManager::Inst;
    if (audio) audio->MusicOn = false;
    Switch::store("MusicOn", false);
    // Clearing MusicOn is only a flag here; the track already playing has to be stopped as well.
    if (audio) audio->StopBGSound();
    Switch::click();
    showPair(Btn_MusicOn, Btn_MusicOff, false);
    sendSettings();
}

// Call this before OpenPlayingPopUp, which changes only the flag and the scale and would show the
// buttons as they were last drawn.
void PlayingSetting::SetBackMenuOnOpen() {
    const auto* audio = AudioManager::Inst;
    showPair(Btn_SoundOn, Btn_SoundOff, audio && audio->SoundOn);
    showPair(Btn_MusicOn, Btn_MusicOff, audio && audio->MusicOn);
}

void PlayingSetting::OpenPlayingPopUp() {
    IsOpen = true;
    gameObject().transform().setLocalScale(Vector3::one());
}

void PlayingSetting::ClosePlayingPopUp() {
    IsOpen = false;
    // Cleared by hand, so the flag cannot stay set if the panel vanishes under the pointer and no
    // exit event follows.
    IsPointerOnBackPopUp = false;
    gameObject().transform().setLocalScale(Vector3::zero());
}

void PlayingSetting::CheckAndClosePopUp() {
    if (IsOpen) ClosePlayingPopUp();
}

void PlayingSetting::OnPointEnterOnPopup() {
    IsPointerOnBackPopUp = true;
}

void PlayingSetting::OnPointerExitOnPopUp() {
    IsPointerOnBackPopUp = false;
}

void PlayingSetting::showPair(engine::Image* on, engine::Image* off, bool state) {
    Switch::show(on, off, state);
}

void PlayingSetting::sendSettings() {
    SendRequest(&SocketEventManager::SEND_UGS);
}

} // namespace game
