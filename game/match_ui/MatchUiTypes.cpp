#include "game/match_ui/MatchUiTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/lobby/AudioManager.h"
#include "game/lobby/ErrorPopUp.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/match_ui/PlayingSetting.h"
#include "game/match_ui/PlayingUI.h"

#include <charconv>
#include <string>

namespace game {

namespace {

using PIC = PlayingInstructionController;

template <class Fn> void bind(engine::ComponentRegistry& r, const char* op, Fn fn) {
    r.addOperation("PlayingInstructionController", op, [fn](engine::Component& c, const std::string& arg) {
        if (auto* p = dynamic_cast<PIC*>(&c)) fn(*p, arg);
    });
}

template <class T, class Fn>
void bindOn(engine::ComponentRegistry& r, const char* type, const char* op, Fn fn) {
    r.addOperation(type, op, [fn](engine::Component& c, const std::string& arg) {
        if (auto* t = dynamic_cast<T*>(&c)) fn(*t, arg);
    });
}

/// A button's or slider's whole-number argument; anything else is -1, which no operation takes.
int number(const std::string& arg) {
    int v = -1;
    auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
    return ec == std::errc{} && p == arg.data() + arg.size() ? v : -1;
}

void registerHud(engine::ComponentRegistry& r) {
    r.add<PlayingUI>("PlayingUI");
    r.add<PlayingSetting>("PlayingSetting");
    if (!r.has("ErrorPopUp")) r.add<ErrorPopUp>("ErrorPopUp");
    if (!r.has("AudioManager")) r.add<AudioManager>("AudioManager");

    bindOn<PlayingUI>(r, "PlayingUI", "OnClickBtn",
                      [](PlayingUI& u, const std::string& a) { u.OnClickBtn(a); });
    bindOn<PlayingUI>(r, "PlayingUI", "GetValueFromSlider",
                      [](PlayingUI& u, const std::string& a) { u.GetValueFromSlider(number(a)); });
    bindOn<PlayingUI>(r, "PlayingUI", "PointerDownOnCueClose",
                      [](PlayingUI& u, const std::string&) { u.SetPointerOnCueClose(true); });
    bindOn<PlayingUI>(r, "PlayingUI", "PointerUpOnCueClose",
                      [](PlayingUI& u, const std::string&) { u.SetPointerOnCueClose(false); });

    using PS = PlayingSetting;
    bindOn<PS>(r, "PlayingSetting", "OnClickBtn", [](PS& s, const std::string& a) { s.OnClickBtn(a); });
    bindOn<PS>(r, "PlayingSetting", "OnClickMusicOnOffBtns",
               [](PS& s, const std::string& a) { s.OnClickMusicOnOffBtns(number(a)); });
    bindOn<PS>(r, "PlayingSetting", "OnClickSoundOnOffBtns",
               [](PS& s, const std::string& a) { s.OnClickSoundOnOffBtns(number(a)); });
    bindOn<PS>(r, "PlayingSetting", "OnPointEnterOnPopup",
               [](PS& s, const std::string&) { s.OnPointEnterOnPopup(); });
    bindOn<PS>(r, "PlayingSetting", "OnPointerExitOnPopUp",
               [](PS& s, const std::string&) { s.OnPointerExitOnPopUp(); });
    bindOn<PS>(r, "PlayingSetting", "CheckAndClosePopUp",
               [](PS& s, const std::string&) { s.CheckAndClosePopUp(); });

    bindOn<ErrorPopUp>(r, "ErrorPopUp", "OnClickBtn",
                       [](ErrorPopUp& e, const std::string& a) { e.OnClickBtn(a); });
}

} // namespace

void registerMatchUiTypes(engine::ComponentRegistry& r) {
    r.add<PIC>("PlayingInstructionController");
    registerHud(r);

    // Animation events and buttons of the match screen close the messages.
    bind(r, "HideFooterInstruction", [](PIC& p, const std::string&) { p.HideFooterInstruction(); });
    bind(r, "HideDisconnectionFooterInstruction",
         [](PIC& p, const std::string&) { p.HideDisconnectionFooterInstruction(); });
    bind(r, "DisableDisconnectionMsg", [](PIC& p, const std::string&) { p.DisableDisconnectionMsg(); });
    bind(r, "ShowTimeUpInstruction", [](PIC& p, const std::string&) { p.ShowTimeUpInstruction(); });
    bind(r, "ShowBallDecision", [](PIC& p, const std::string& a) { p.ShowBallDecision(a); });
    bind(r, "ShowPracticeInstructionOnFooter",
         [](PIC& p, const std::string& a) { p.ShowPracticeInstructionOnFooter(a); });
}

} // namespace game
