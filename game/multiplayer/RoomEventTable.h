#pragma once
// The match events of the room protocol, one row per one-byte code: the sender's name, who acts on
// it and what it carries. Raising, the role gate and the payload check on receipt all read this
// table; nothing else says which role a code is for or what kind of payload it has.
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace game {

/// The codes on the wire, named for what they say.
enum class RoomCode : std::uint8_t {
    Hello = 0,             ///< the sender's user id and display name
    Ready = 1,             ///< the sender is ready to start
    KeepTurn = 2,          ///< the sender keeps or takes the turn
    PassTurn = 3,          ///< the sender passes the turn
    StickRotation = 4,     ///< the shooter's aim changed
    BallSnapshot = 5,      ///< the shooter's moving balls
    Notice = 6,            ///< raised by no client of ours; logged
    BallDrag = 7,          ///< the cue ball in hand dragged
    PullStick = 8,         ///< the stick pulled back
    PullTableStick = 9,    ///< the stick placed on a pull line
    BallsStopped = 10,     ///< the watcher's balls came to rest
    ShotTaken = 11,        ///< the shooter struck
    BallDragEnd = 12,      ///< the cue ball in hand let go
    BallDragBegin = 13,    ///< the cue ball in hand picked up
    MouseDownOnStick = 14, ///< the stick touched
    DecideBall = 15,       ///< the groups decided
    MouseUp = 16,          ///< the finger lifted after aiming
    SetBallOnHand = 17,    ///< the cue ball put in hand
    CueBallMovable = 18,   ///< the cue ball made movable
    InPlaying = 19,        ///< the sender's match scene runs
    TimerAnim = 20,        ///< the sender's turn ring
    Resumed = 21,          ///< the sender rejoined and resumed
    CheckStickPos = 22,    ///< the shooter touched the table to aim
    BallOnBase = 23,       ///< the cue ball in hand set on the cloth
};

/// Who acts on a received code: either role, only the watcher (`isServer` false), only the
/// shooter (`isServer` true), or no one.
enum class RoomRole : std::uint8_t { Both, Watcher, Shooter, Nobody };

/// What a code carries; each kind has one C++ form (RoomPayload.h).
enum class RoomPayloadKind : std::uint8_t {
    None,
    Bool,
    Int,
    Float,
    Vec3,
    Quat,
    UserIdAndName,   ///< [string, string]
    BallSnapshot,    ///< 3 x N vec3: position, velocity, angular velocity of each ball
    Vec3AndFloat,    ///< [vec3, float]
    TwoVec3AndFloat, ///< [vec3, vec3, float]
};
inline constexpr std::size_t kRoomPayloadKinds = 10;

/// One row of the protocol.
struct RoomEventDef {
    RoomCode code;
    /// The sender, as the record of raised events names it ("" for a code no operation raises).
    const char* name;
    RoomRole role;
    RoomPayloadKind payload;
};

// clang-format off
inline constexpr RoomEventDef kRoomEvents[] = {
    {RoomCode::Hello,            "SendUserIdToOpponent",                           RoomRole::Both,    RoomPayloadKind::UserIdAndName},
    {RoomCode::Ready,            "StartGame",                                      RoomRole::Both,    RoomPayloadKind::None},
    {RoomCode::KeepTurn,         "TellOponentSetMyTurn",                           RoomRole::Both,    RoomPayloadKind::Bool},
    {RoomCode::PassTurn,         "TellOponentSetYourTurn",                         RoomRole::Both,    RoomPayloadKind::Bool},
    {RoomCode::StickRotation,    "TellOpponentForStickRotation",                   RoomRole::Watcher, RoomPayloadKind::Quat},
    {RoomCode::BallSnapshot,     "TellOpponentUpdatedBallValues",                  RoomRole::Watcher, RoomPayloadKind::BallSnapshot},
    {RoomCode::Notice,           "",                                               RoomRole::Watcher, RoomPayloadKind::None},
    {RoomCode::BallDrag,         "TellOpponentForBallDrag",                        RoomRole::Watcher, RoomPayloadKind::Vec3},
    {RoomCode::PullStick,        "TellOpponentForPullStick",                       RoomRole::Watcher, RoomPayloadKind::Vec3AndFloat},
    {RoomCode::PullTableStick,   "TellOpponentForPullTableStick",                  RoomRole::Watcher, RoomPayloadKind::TwoVec3AndFloat},
    {RoomCode::BallsStopped,     "TellOpponentBallStoped",                         RoomRole::Shooter, RoomPayloadKind::None},
    {RoomCode::ShotTaken,        "ShotMyTurn",                                     RoomRole::Nobody,  RoomPayloadKind::None},
    {RoomCode::BallDragEnd,      "TellOpponentForBallDragEnd",                     RoomRole::Watcher, RoomPayloadKind::None},
    {RoomCode::BallDragBegin,    "TellOpponentForBallDragBegin",                   RoomRole::Watcher, RoomPayloadKind::None},
    {RoomCode::MouseDownOnStick, "TellOpponentForMouseDownOnStick",                RoomRole::Watcher, RoomPayloadKind::None},
    {RoomCode::DecideBall,       "TellOpponentForDecideBall",                      RoomRole::Watcher, RoomPayloadKind::Int},
    {RoomCode::MouseUp,          "TellOpponentForUpdatedStickPositionOnMouseUp",   RoomRole::Watcher, RoomPayloadKind::None},
    {RoomCode::SetBallOnHand,    "TellOpponentToSetBallOnHand",                    RoomRole::Watcher, RoomPayloadKind::None},
    {RoomCode::CueBallMovable,   "TellOpponentForCueBallMoveble",                  RoomRole::Watcher, RoomPayloadKind::None},
    {RoomCode::InPlaying,        "TellOpponentThatIamInPlaying",                   RoomRole::Both,    RoomPayloadKind::None},
    {RoomCode::TimerAnim,        "TellOpponentForTimerAnim",                       RoomRole::Watcher, RoomPayloadKind::Float},
    {RoomCode::Resumed,          "TellOpponentThatResumePlayingAfterReconnecting", RoomRole::Both,    RoomPayloadKind::None},
    {RoomCode::CheckStickPos,    "CheckOpponetStickPosAndUpdate",                  RoomRole::Watcher, RoomPayloadKind::None},
    {RoomCode::BallOnBase,       "TellOpponentToSetBallOnBase",                    RoomRole::Nobody,  RoomPayloadKind::None},
};
// clang-format on

/// The row of `code`, or null for a code outside the protocol.
[[nodiscard]] constexpr const RoomEventDef* findRoomEvent(std::uint8_t code) noexcept {
    return code < std::size(kRoomEvents) ? &kRoomEvents[code] : nullptr;
}

/// The row of `C`, at compile time.
template <RoomCode C>
inline constexpr const RoomEventDef& kRoomEvent = kRoomEvents[static_cast<std::size_t>(C)];

namespace detail {
constexpr bool roomRowsInCodeOrder() {
    for (std::size_t i = 0; i < std::size(kRoomEvents); ++i)
        if (static_cast<std::size_t>(kRoomEvents[i].code) != i) return false;
    return true;
}
} // namespace detail
static_assert(std::size(kRoomEvents) == 24, "the protocol has codes 0 to 23");
static_assert(detail::roomRowsInCodeOrder(), "row i of the table holds code i");

} // namespace game
