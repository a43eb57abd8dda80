#include "game/match_ui/MatchUiTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/match_ui/PlayingInstructionController.h"

#include <string>

namespace game {

namespace {

using PIC = PlayingInstructionController;

template <class Fn> void bind(engine::ComponentRegistry& r, const char* op, Fn fn) {
    r.addOperation("PlayingInstructionController", op, [fn](engine::Component& c, const std::string& arg) {
        if (auto* p = dynamic_cast<PIC*>(&c)) fn(*p, arg);
    });
}

} // namespace

void registerMatchUiTypes(engine::ComponentRegistry& r) {
    r.add<PIC>("PlayingInstructionController");

    // Animation events and buttons of the match screen close the messages.
    bind(r, "HideFooterInstruction", [](PIC& p, const std::string&) { p.HideFooterInstruction(); });
    bind(r, "HideDisconnectionFooterInstruction", [](PIC& p, const std::string&) { p.HideDisconnectionFooterInstruction(); });
    bind(r, "DisableDisconnectionMsg", [](PIC& p, const std::string&) { p.DisableDisconnectionMsg(); });
    bind(r, "ShowTimeUpInstruction", [](PIC& p, const std::string&) { p.ShowTimeUpInstruction(); });
    bind(r, "ShowBallDecision", [](PIC& p, const std::string& a) { p.ShowBallDecision(a); });
    bind(r, "ShowPracticeInstructionOnFooter", [](PIC& p, const std::string& a) { p.ShowPracticeInstructionOnFooter(a); });
}

} // namespace game
