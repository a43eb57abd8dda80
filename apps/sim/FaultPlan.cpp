/*
 * Reads the text of a fault option into a plan of role, kind, shot and seconds, or gives the
 * reason it was refused. parse takes the text apart from the left: role prefix, kind up to the
 * '@', shot, then optional seconds after a colon. For example, watcher-pause@3:5 gives Watcher,
 * Pause, shot 3 and 5 seconds.
 */
#include "FaultPlan.h"

#include "SimArgs.h"

#include <array>
#include <utility>

namespace sim {

namespace {

// The hyphen belongs to the prefix, so removing the prefix leaves the kind at the start of the
// text.
constexpr std::array<std::pair<const char*, FaultPlan::Role>, 3> kRoles{
    {{"watcher-", FaultPlan::Role::Watcher},
     {"shooter-", FaultPlan::Role::Shooter},
     {"any-", FaultPlan::Role::Any}}};
constexpr std::array<std::pair<const char*, FaultPlan::Kind>, 5> kKinds{
    {{"room-drop", FaultPlan::Kind::RoomDrop},
     {"socket-drop", FaultPlan::Kind::SocketDrop},
     {"pause", FaultPlan::Kind::Pause},
     {"kill", FaultPlan::Kind::Kill},
     {"services-restart", FaultPlan::Kind::ServicesRestart}}};
// Not one client's fault: it has no role.
constexpr const char* kRestart = "services-restart@";

} // namespace

const char* FaultPlan::kindName(Kind k) {
    for (const auto& [name, kind] : kKinds)
        if (kind == k) return name;
    return "?";
}

std::optional<FaultPlan> FaultPlan::parse(const std::string& text, std::string& why) {
    FaultPlan f;
    std::string rest = text;
    const bool restart = rest.rfind(kRestart, 0) == 0;
    // A restart counts as having a role, since it takes no prefix; the comparison in the kind loop
    // also refuses any-services-restart@3.
    bool role = restart;
    for (const auto& [prefix, r] : kRoles)
        if (rest.rfind(prefix, 0) == 0) {
            f.role = r;
            rest = rest.substr(std::string(prefix).size());
            role = true;
        }
    const auto at = rest.find('@');
    bool kind = false;
    if (at != std::string::npos)
        for (const auto& [name, k] : kKinds)
            if (rest.substr(0, at) == name && (k == Kind::ServicesRestart) == restart) {
                f.kind = k;
                kind = true;
            }
    if (!role || !kind) {
        why = "fault \"" + text + "\" is not " + kForms;
        return std::nullopt;
    }
    std::string shot = rest.substr(at + 1), seconds;
    if (const auto colon = shot.find(':'); colon != std::string::npos) {
        seconds = shot.substr(colon + 1);
        shot = shot.substr(0, colon);
    }
    const auto n = parseNumber(shot);
    // The range is tested before the cast, which keeps the cast within int; the last test refuses
    // fractions such as 2.5.
    if (!n || *n < 1 || *n > 10000 || *n != static_cast<int>(*n)) {
        why = "fault \"" + text + "\": the shot is not a whole number from 1 to 10000";
        return std::nullopt;
    }
    f.shot = static_cast<int>(*n);
    // Set before the seconds are read, so a value in the text replaces it.
    if (f.kind == Kind::ServicesRestart) f.seconds = kRestartSeconds;
    if (!seconds.empty()) {
        const auto s = parseNumber(seconds);
        const bool timed = f.kind == Kind::Pause || f.kind == Kind::ServicesRestart;
        if (!s || *s <= 0 || *s > 600 || !timed) {
            why = "fault \"" + text + "\": seconds are for a pause or a restart, more than 0 and at most 600";
            return std::nullopt;
        }
        f.seconds = *s;
    }
    return f;
}

} // namespace sim
