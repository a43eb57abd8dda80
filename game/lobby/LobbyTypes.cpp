/*
 * Fills the component registry with the lobby's types and, for some of them, named operations that
 * scene data can call with one text argument. Each operation is a small lambda that adapts this
 * text to the method behind it: passed on, turned into a whole number, or dropped. A type is added
 * before its operations, and the names given here are the keys that scene data has to match.
 */
#include "game/lobby/LobbyTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/Cues.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/lobby/GameOption.h"
#include "game/lobby/GameSelection.h"
#include "game/lobby/IMGLoader.h"
#include "game/lobby/InputfieldFocused.h"
#include "game/lobby/InputfieldSlideScreen.h"
#include "game/lobby/MainDashboard.h"
#include "game/lobby/Settings.h"
#include "game/lobby/UIManager.h"
#include "platform/json/JsonRead.h"

#include <string>

using platform::JsonRead;

namespace game {

namespace {

/// A button's whole-number argument; anything else is -1, which no switch takes.
int number(const std::string& arg) {
    // "1" gives 1, while "on" or an empty argument gives -1 instead of failing.
    return JsonRead::parseInt(arg).value_or(-1);
}

// The two local helpers differ only in the method signature they accept: op for methods without a
// parameter, pair for those taking an int.
void registerSettings(engine::ComponentRegistry& r) {
    r.add<Settings>("Settings");
    auto op = [&r](const char* name, void (Settings::*fn)()) {
        // fn is captured by value because the stored operation runs after this function has
        // returned; r is only needed during registration.
        r.addOperationOf<Settings>("Settings", name, [fn](Settings& s, const std::string&) { (s.*fn)(); });
    };
    auto pair = [&r](const char* name, void (Settings::*fn)(int)) {
        // The text is converted at each call, so an argument that is not a number reaches the
        // method as -1.
        r.addOperationOf<Settings>("Settings", name,
                                   [fn](Settings& s, const std::string& a) { (s.*fn)(number(a)); });
    };
    op("OpenSettingsScreen", &Settings::OpenSettingsScreen);
    op("OnClickVolumeBar", &Settings::OnClickVolumeBar);
    op("OnClickCloseBtn", &Settings::OnClickCloseBtn);
    pair("OnClickMusicOnOffBtns", &Settings::OnClickMusicOnOffBtns);
    pair("OnClickSoundOnOffBtns", &Settings::OnClickSoundOnOffBtns);
    pair("OnClickVibrationBtns", &Settings::OnClickVibrationBtns);
}

} // namespace

void registerLobbyTypes(engine::ComponentRegistry& r) {
    r.add<UIManager>("UIManager");
    r.add<AudioManager>("AudioManager");
    r.add<ErrorPopUp>("ErrorPopUp");
    r.addOperationOf<ErrorPopUp>("ErrorPopUp", "OnClickBtn",
                                 [](ErrorPopUp& e, const std::string& a) { e.OnClickBtn(a); });
    registerSettings(r);
    r.add<Cues>("Cues");
    // The operation signature always carries an argument; methods without a parameter ignore it.
    r.addOperationOf<Cues>("Cues", "OpenCueScreen", [](Cues& c, const std::string&) { c.OpenCueScreen(); });
    r.addOperationOf<Cues>("Cues", "CloseCueScreen", [](Cues& c, const std::string&) { c.CloseCueScreen(); });
    r.add<InputfieldSlideScreen>("InputfieldSlideScreen");
    r.add<InputfieldFocused>("InputfieldFocused");

    r.add<IMGLoader>("IMGLoader");
    r.add<GameOption>("GameOption");
    r.add<GameSelection>("GameSelection");
    r.addOperationOf<GameSelection>("GameSelection", "OnClickBtn",
                                    [](GameSelection& g, const std::string& a) { g.OnClickBtn(a); });
    r.addOperationOf<GameSelection>("GameSelection", "OnClickFooterBackBtn",
                                    [](GameSelection& g, const std::string&) { g.OnClickFooterBackBtn(); });
    r.add<MainDashboard>("MainDashboard");
    r.addOperationOf<MainDashboard>("MainDashboard", "OnClickButton",
                                    [](MainDashboard& d, const std::string& a) { d.OnClickButton(a); });
    // The key is spelled like the method, with three t's; changing it here alone would break scene
    // data bound to it.
    r.addOperationOf<MainDashboard>(
        "MainDashboard", "OnPointerEnterOnButtton",
        [](MainDashboard& d, const std::string& a) { d.OnPointerEnterOnButtton(a); });
    r.addOperationOf<MainDashboard>(
        "MainDashboard", "OnPointerExitOnButton",
        [](MainDashboard& d, const std::string& a) { d.OnPointerExitOnButton(a); });
}

} // namespace game
