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

template <class T, class Fn>
void bind(engine::ComponentRegistry& r, const char* type, const char* op, Fn fn) {
    r.addOperation(type, op, [fn](engine::Component& c, const std::string& arg) {
        if (auto* t = dynamic_cast<T*>(&c)) fn(*t, arg);
    });
}

// A bound argument that is not a whole number leaves the operation undone.
bool parseIndex(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < 0 || v > 1) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

void registerRulesTypes(engine::ComponentRegistry& r) {
    r.add<GamePlayController>("GamePlayController");
    r.add<User>("User");
    r.add<UserController>("UserController");
    if (!r.has("NineBallPoolGameController")) r.add<NineBallPoolGameController>("NineBallPoolGameController");
    if (!r.has("PracticeGameHandler")) r.add<PracticeGameHandler>("PracticeGameHandler");

    bind<UserController>(r, "UserController", "PassTurn", [](UserController& u, const std::string& a) {
        if (int i = 0; parseIndex(a, i)) u.PassTurn(i);
    });
    bind<UserController>(r, "UserController", "ResetTimer",
                         [](UserController& u, const std::string&) { u.ResetTimer(); });
    bind<UserController>(r, "UserController", "OnUserTurnTaken",
                         [](UserController& u, const std::string&) { u.OnUserTurnTaken(); });
    // The practice tutorial's cue adjuster button and hands.
    bind<PracticeGameHandler>(r, "PracticeGameHandler", "StopTapIndicator",
                              [](PracticeGameHandler& p, const std::string&) { p.StopTapIndicator(); });
    bind<PracticeGameHandler>(r, "PracticeGameHandler", "CueAdjustIndicate",
                              [](PracticeGameHandler& p, const std::string&) { p.CueAdjustIndicate(); });
    bind<User>(r, "User", "StopTurnAnimation", [](User& u, const std::string&) { u.StopTurnAnimation(); });
}

} // namespace game
