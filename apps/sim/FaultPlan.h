#pragma once
// A fault the headless client brings on itself at a chosen shot, for the tests of the way back
// to a running match: "ROLE-KIND@SHOT[:SECONDS]", or "services-restart@SHOT[:SECONDS]", which the
// match runner brings on both clients when either says the shot has come.
#include <optional>
#include <string>

namespace sim {

struct FaultPlan {
    enum class Role { Watcher, Shooter, Any };
    enum class Kind { RoomDrop, SocketDrop, Pause, Kill, ServicesRestart };

    Role role = Role::Any;
    Kind kind = Kind::RoomDrop;
    /// The shot of the match (counted from 1) during which it strikes.
    int shot = 1;
    /// How long a pause lasts, or the dev services stay down, in wall seconds.
    double seconds = 20.0;
    static constexpr double kRestartSeconds = 2.0;
    /// The result reason of a client whose table could not be rejoined in time.
    static constexpr const char* kRejoinTimedOut = "rejoin timed out";

    /// "watcher-room-drop@3", "shooter-socket-drop@2", "any-pause@4:20", "shooter-kill@3",
    /// "services-restart@2:5"; none, with `why` set, when the text does not read.
    static std::optional<FaultPlan> parse(const std::string& text, std::string& why);
    [[nodiscard]] static const char* kindName(Kind k);
    static constexpr const char* kForms = "watcher|shooter|any - room-drop|socket-drop|pause|kill "
                                          "@SHOT[:SECONDS], or services-restart@SHOT[:SECONDS]";
};

} // namespace sim
