/*
 * Connects the match rules to scene data: components are registered under their type names, then
 * operations under a component name and an operation name. An operation receives its bound
 * argument as text, and PassTurn is the one that reads it, through a strict parser; the others
 * ignore it.
 */
#include "game/rules/RulesTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/NineBallPoolGameController.h"
#include "game/rules/PracticeGameHandler.h"
#include "game/rules/User.h"
#include "game/rules/UserController.h"

#include <cstdlib>
#include <string>

namespace game {

namespace {

// A bound argument that is not a whole number leaves the operation undone.
bool parseIndex(const std::string& s, int& out) {
    // Without this check an empty argument would pass as seat 0, since strtol returns 0 and leaves
    // the end pointer on the terminator.
    if (s.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // Accepts just the two seat indexes: "1" gives 1, while "2", "-1" and "1x" are refused and
    // leave the output untouched. A number too large for long is clamped by strtol and fails the
    // range check too.
    if (*end != '\0' || v < 0 || v > 1) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

void registerRulesTypes(engine::ComponentRegistry& r) {
    r.add<GamePlayController>("GamePlayController");
    r.add<NineBallPoolGameController>("NineBallPoolGameController");
    r.add<User>("User");
    r.add<UserController>("UserController");
    r.add<PracticeGameHandler>("PracticeGameHandler");

    r.addOperationOf<UserController>("UserController", "PassTurn",
                                     [](UserController& u, const std::string& a) {
                                         // A refused argument skips the call, so the turn stays
                                         // where it is.
                                         if (int i = 0; parseIndex(a, i)) u.PassTurn(i);
                                     });
    r.addOperationOf<UserController>("UserController", "ResetTimer",
                                     [](UserController& u, const std::string&) { u.ResetTimer(); });
    r.addOperationOf<UserController>("UserController", "OnUserTurnTaken",
                                     [](UserController& u, const std::string&) { u.OnUserTurnTaken(); });
    // The practice tutorial's cue adjuster button and hands.
    r.addOperationOf<PracticeGameHandler>(
        "PracticeGameHandler", "StopTapIndicator",
        [](PracticeGameHandler& p, const std::string&) { p.StopTapIndicator(); });
    r.addOperationOf<PracticeGameHandler>(
        "PracticeGameHandler", "CueAdjustIndicate",
        [](PracticeGameHandler& p, const std::string&) { p.CueAdjustIndicate(); });
    r.addOperationOf<User>("User", "StopTurnAnimation",
                           [](User& u, const std::string&) { u.StopTurnAnimation(); });
}

} // namespace game
