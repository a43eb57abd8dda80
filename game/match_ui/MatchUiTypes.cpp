/*
 * Connects names used in scene data to the match interface's components and methods.
 * `registerMatchUiTypes` is the entry point: it adds the component types, then ties operation
 * names to small lambdas that receive the component and a text argument. Each lambda passes the
 * text on, converts it with `number`, or ignores it. The names are looked up as strings, so
 * renaming one here also means changing the scene data that uses it.
 */
#include "game/match_ui/MatchUiTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/match_ui/PlayingChat.h"
#include "game/match_ui/PlayingChatObj.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/match_ui/PlayingSetting.h"
#include "game/match_ui/PlayingUI.h"
#include "game/match_ui/Winning.h"

#include <charconv>
#include <string>

namespace game {

namespace {

using PIC = PlayingInstructionController;

// Shortens the registrations for the message panel by fixing its type and component name; the
// caller gives only the operation name and the function.
template <class Fn> void bind(engine::ComponentRegistry& r, const char* op, Fn fn) {
    r.addOperationOf<PIC>("PlayingInstructionController", op, fn);
}

/// A button's or slider's whole-number argument; anything else is -1, which no operation takes.
int number(const std::string& arg) {
    // Keeps this value when parsing fails, because `from_chars` leaves its output untouched on an
    // error.
    int v = -1;
    auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
    // The whole text has to be used up. "12" gives 12, while "12a" stops at the "a" and gives -1;
    // empty text, a leading space or plus sign, and a number too large for int give -1 as well.
    return ec == std::errc{} && p == arg.data() + arg.size() ? v : -1;
}

// Registers the HUD and the in-match menu, each type followed by its operations.
void registerHud(engine::ComponentRegistry& r) {
    r.add<PlayingUI>("PlayingUI");
    r.add<PlayingSetting>("PlayingSetting");

    // The button's text goes through unchanged, so one operation can serve several buttons that
    // differ only in their argument.
    r.addOperationOf<PlayingUI>("PlayingUI", "OnClickBtn",
                                [](PlayingUI& u, const std::string& a) { u.OnClickBtn(a); });
    // Slider values arrive as text and must be whole numbers: "40" is passed as 40, but "0.5"
    // becomes -1.
    r.addOperationOf<PlayingUI>("PlayingUI", "GetValueFromSlider",
                                [](PlayingUI& u, const std::string& a) { u.GetValueFromSlider(number(a)); });
    // This and the next operation form a pair on one flag: pressing sets it and releasing clears
    // it, so a control needs both bound.
    r.addOperationOf<PlayingUI>("PlayingUI", "PointerDownOnCueClose",
                                [](PlayingUI& u, const std::string&) { u.SetPointerOnCueClose(true); });
    r.addOperationOf<PlayingUI>("PlayingUI", "PointerUpOnCueClose",
                                [](PlayingUI& u, const std::string&) { u.SetPointerOnCueClose(false); });

    using PS = PlayingSetting;
    r.addOperationOf<PS>("PlayingSetting", "OnClickBtn",
                         [](PS& s, const std::string& a) { s.OnClickBtn(a); });
    // The argument tells which button of the pair was pressed and is parsed as a number before the
    // call.
    r.addOperationOf<PS>("PlayingSetting", "OnClickMusicOnOffBtns",
                         [](PS& s, const std::string& a) { s.OnClickMusicOnOffBtns(number(a)); });
    r.addOperationOf<PS>("PlayingSetting", "OnClickSoundOnOffBtns",
                         [](PS& s, const std::string& a) { s.OnClickSoundOnOffBtns(number(a)); });
    r.addOperationOf<PS>("PlayingSetting", "OnPointEnterOnPopup",
                         [](PS& s, const std::string&) { s.OnPointEnterOnPopup(); });
    r.addOperationOf<PS>("PlayingSetting", "OnPointerExitOnPopUp",
                         [](PS& s, const std::string&) { s.OnPointerExitOnPopUp(); });
    r.addOperationOf<PS>("PlayingSetting", "CheckAndClosePopUp",
                         [](PS& s, const std::string&) { s.CheckAndClosePopUp(); });
}

// The in-match chat panel, its buttons, and what the chat button and the panel's buttons call.
void registerChat(engine::ComponentRegistry& r) {
    r.add<PlayingChat>("PlayingChat");
    r.add<PlayingChatObj>("PlayingChatObj");
    // The chat button needs no argument; the panel itself works out whether to open or close.
    r.addOperationOf<PlayingChat>("PlayingChat", "OnClickMsgBtn",
                                  [](PlayingChat& chat, const std::string&) { chat.OnClickMsgBtn(); });
    // Takes no argument either: each button object carries its own `Index`, set when the panel
    // builds it.
    r.addOperationOf<PlayingChatObj>("PlayingChatObj", "OnClickBtn",
                                     [](PlayingChatObj& obj, const std::string&) { obj.OnClickBtn(); });
}

} // namespace

// Adds each component type before the operations that refer to it.
void registerMatchUiTypes(engine::ComponentRegistry& r) {
    r.add<PIC>("PlayingInstructionController");
    r.add<Winning>("Winning");
    registerHud(r);
    registerChat(r);

    // Animation events and buttons of the match screen close the messages.
    bind(r, "HideFooterInstruction", [](PIC& p, const std::string&) { p.HideFooterInstruction(); });
    bind(r, "HideDisconnectionFooterInstruction",
         [](PIC& p, const std::string&) { p.HideDisconnectionFooterInstruction(); });
    bind(r, "DisableDisconnectionMsg", [](PIC& p, const std::string&) { p.DisableDisconnectionMsg(); });
    // Also reachable from the rules through `match_notices::timeUp`, so a change to this method
    // affects both routes.
    bind(r, "ShowTimeUpInstruction", [](PIC& p, const std::string&) { p.ShowTimeUpInstruction(); });
    bind(r, "ShowBallDecision", [](PIC& p, const std::string& a) { p.ShowBallDecision(a); });
    bind(r, "ShowPracticeInstructionOnFooter",
         [](PIC& p, const std::string& a) { p.ShowPracticeInstructionOnFooter(a); });
    bind(r, "OnClickBackToLobby", [](PIC& p, const std::string&) { p.OnClickBackToLobby(); });

    // The result screen's controls.
    r.addOperationOf<Winning>("Winning", "CloseWinningScreen",
                              [](Winning& w, const std::string&) { w.CloseWinningScreen(); });
    // The operation name repeats the method's spelling, capital L included; scene data has to
    // match it exactly.
    r.addOperationOf<Winning>("Winning", "OnCLickCloseLossScreen",
                              [](Winning& w, const std::string&) { w.OnCLickCloseLossScreen(); });
}

} // namespace game
