// The match events: the senders of every code, the record of raised events, and the checks and
// routing of the other client's events to the components subscribed to them.
#include "game/multiplayer/TabrixRoomManager.h"

#include "game/multiplayer/RoomMatch.h"
#include "game/multiplayer/TabrixController.h"
#include "platform/log/Log.h"
#include "platform/net/RoomClient.h"

#include <cmath>
#include <string>

using platform::Json;

namespace game {

namespace {

using platform::Log;
using platform::RoomValue;

// The record of raised events keeps plain JSON: vectors and rotations as arrays of numbers.
Json plainJson(const RoomValue& v) {
    using T = platform::RoomValueType;
    // Nested arrays are converted recursively. A vector (1, 2, 3) becomes an array of three
    // numbers, so the record alone cannot tell it from a payload that was an array to begin with.
    switch (v.type()) {
    case T::Null:
        return nullptr;
    case T::Bool:
        return *v.as<bool>();
    case T::Int:
        return *v.as<std::int32_t>();
    case T::Long:
        return *v.as<std::int64_t>();
    case T::Float:
        return *v.as<float>();
    case T::Double:
        return *v.as<double>();
    case T::String:
        return *v.as<std::string>();
    case T::Vec3: {
        const auto& p = *v.as<platform::RoomVec3>();
        return Json::array({p.x, p.y, p.z});
    }
    case T::Quat: {
        const auto& q = *v.as<platform::RoomQuat>();
        return Json::array({q.x, q.y, q.z, q.w});
    }
    case T::Array: {
        Json out = Json::array();
        for (const auto& e : *v.as<RoomValue::Array>())
            out.push_back(plainJson(e));
        return out;
    }
    }
    return nullptr;
}

// Looks inside arrays at any depth, and one NaN or infinity rejects the whole payload. An empty
// array passes, as do types that cannot hold a fraction, such as integers, text and null.
bool finiteValue(const RoomValue& v) {
    using T = platform::RoomValueType;
    switch (v.type()) {
    case T::Float:
        return std::isfinite(*v.as<float>());
    case T::Double:
        return std::isfinite(*v.as<double>());
    case T::Vec3: {
        const auto& p = *v.as<platform::RoomVec3>();
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }
    case T::Quat: {
        const auto& q = *v.as<platform::RoomQuat>();
        return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    }
    case T::Array:
        for (const auto& e : *v.as<RoomValue::Array>())
            if (!finiteValue(e)) return false;
        return true;
    default:
        return true;
    }
}

bool cash() {
    return TabrixController::currentMode() == GameMode::Cash;
}

} // namespace

// --- Received match events -------------------------------------------------------------------

void TabrixRoomManager::OnEvent(std::uint8_t code, const RoomValue& value) {
    const EventOutcome outcome = dispatch(code, value);
    // Raised for dropped and ignored events too, with the reason as the outcome. It comes after
    // dispatch, so a listener sees the state the handlers left behind.
    OnEventReceived.raise(ReceivedEvent{code, outcome});
}

// The checks run from connection to code, role, numbers and payload shape, and each failure
// returns before a handler has run, so a rejected event changes no match state. isServer true
// means this client is the shooter.
TabrixRoomManager::EventOutcome TabrixRoomManager::dispatch(std::uint8_t code, const RoomValue& value) {
    const std::string name = "room: event " + std::to_string(code);
    if (!inMaster) {
        Log::info(name + " dropped: not connected to the master server");
        return EventOutcome::NotInMaster;
    }
    const RoomEventDef* def = findRoomEvent(code);
    if (!def) {
        Log::error(name + " ignored: unknown code");
        return EventOutcome::NotHandled;
    }
    // A known code that no role acts on is passed over without a log line, unlike an unknown code.
    if (def->role == RoomRole::Nobody) return EventOutcome::NotHandled;
    // A Watcher event is meant for the client that is not shooting and a Shooter event for the one
    // that is. Any other role passes on both sides.
    if ((def->role == RoomRole::Watcher && isServer) || (def->role == RoomRole::Shooter && !isServer)) {
        Log::info(name + " ignored: not for the " + (isServer ? "shooter" : "watcher"));
        return EventOutcome::WrongRole;
    }
    // Only the shooter hands the turn over: a hand-over from the watcher (this client shoots)
    // is out of turn.
    if ((def->code == RoomCode::KeepTurn || def->code == RoomCode::PassTurn) && isServer) {
        Log::info(name + " ignored: a turn hand-over from the watcher");
        return EventOutcome::WrongRole;
    }
    // Done before decoding, so handlers that place balls or turn the stick never receive a NaN or
    // an infinity from the other client.
    if (!finiteValue(value)) {
        Log::error(name + " ignored: the payload holds a number that is not finite");
        return EventOutcome::WrongPayload;
    }
    // The event's definition decides the expected shape. A mismatch gives no arguments, and
    // subscribers can therefore rely on the types they declared.
    const std::optional<RoomPayload::Args> args = RoomPayload::decode(def->payload, value);
    if (!args) {
        Log::error(name + " ignored: the payload is " + platform::roomValueTypeName(value.type()) + ", not " +
                   RoomPayload::describe(def->payload));
        return EventOutcome::WrongPayload;
    }
    // No subscriber: the component that acts on it does not exist here (or is disabled).
    if (!RoomEvents::hasSubscriber(def->code)) return EventOutcome::NoReceiver;
    RoomEvents::deliver(def->code, *args);
    return EventOutcome::Acted;
}

void TabrixRoomManager::subscribeOwnEvents() {
    using E = RoomEvents;
    // Dropping the earlier subscriptions first keeps a second call from registering each handler
    // twice. The handlers capture this, so the subscriptions must not outlive the manager.
    ownEvents_.clear();
    ownEvents_.push_back(
        E::subscribe<RoomCode::Hello>([this](const std::string& id, const std::string& userName) {
            receivedUserId = id;
            receivedUserName = userName;
        }));
    ownEvents_.push_back(E::subscribe<RoomCode::Ready>([this] { isOpponentReady = true; }));
    // The sender's viewpoint is turned round here: the opponent keeping the turn means it is the
    // opponent's turn on this client, and the opponent passing it means it is ours.
    ownEvents_.push_back(E::subscribe<RoomCode::KeepTurn, &TabrixRoomManager::SetOpponentTurn>(this));
    ownEvents_.push_back(E::subscribe<RoomCode::PassTurn, &TabrixRoomManager::SetMyTurn>(this));
    ownEvents_.push_back(
        E::subscribe<RoomCode::Notice>([] { Log::info("room: event 6 received (no action)"); }));
    ownEvents_.push_back(
        E::subscribe<RoomCode::BallsStopped, &TabrixRoomManager::OnOpponentBallStoped>(this));
    // Clearing UserLeftSend lets a later departure be reported again. WhenOpponentLeft is not
    // touched here; it stays set until Resumed arrives or a new table is joined.
    ownEvents_.push_back(E::subscribe<RoomCode::InPlaying>([this] {
        OpponentInPlaying = true;
        UserLeftSend = false;
        // After the first turn it can only be a player coming back to the running match.
        if (room_match::matchUnderWay()) OpponentReturned();
    }));
    // The peer's ring time: accepted, and each client runs its own ring.
    ownEvents_.push_back(E::subscribe<RoomCode::TimerAnim>([](float) {}));
    // The footer takes down its disconnection notice on its own subscription.
    ownEvents_.push_back(E::subscribe<RoomCode::Resumed>([this] { WhenOpponentLeft = false; }));
}

// --- Match events -----------------------------------------------------------------------------

void TabrixRoomManager::send(RoomCode code, const RoomPayload::Args& args) {
    // Encoded once, so the record and the raised event come from the same value.
    const RoomValue payload = RoomPayload::encode(args);
    // The code is used directly as an index, so kRoomEvents must stay ordered by code value. The
    // event is recorded before the room check, which means events of a practice game appear in the
    // record too.
    SentEvents.push_back({static_cast<std::uint8_t>(code), kRoomEvents[static_cast<std::size_t>(code)].name,
                          plainJson(payload)});
    while (SentEvents.size() > kSentEventsKept)
        SentEvents.pop_front();
    // Outside a room the event goes nowhere (practice, or the room is being left).
    if (client_ && client_->isInRoom()) {
        // Reads the entry just added, so kSentEventsKept must be at least 1 or the trimming above
        // would already have removed it. The sum counts the JSON text of the payload, not the
        // bytes the client puts on the wire.
        RaisedPayloadBytes += SentEvents.back().payload.dump().size();
        client_->raiseEvent(static_cast<std::uint8_t>(code), payload);
    }
}

// Searches from the newest entry back and returns null if the code is not in the kept record. The
// pointer refers to the record itself and a later send may drop that entry, so it should not be
// stored.
const TabrixRoomManager::RoomEvent* TabrixRoomManager::lastEvent(std::uint8_t code) const {
    for (auto it = SentEvents.rbegin(); it != SentEvents.rend(); ++it)
        if (it->code == code) return &*it;
    return nullptr;
}

// "My" is the caller: the other client receives KeepTurn and runs SetOpponentTurn. Only the event
// is sent, so the caller sets its own turn separately, as shareTableWithReturnedOpponent does.
void TabrixRoomManager::TellOponentSetMyTurn(bool isCueBallMovable) {
    if (cash()) raise<RoomCode::KeepTurn>(isCueBallMovable);
}

// The counterpart: the other client runs SetMyTurn with the same cue ball flag.
void TabrixRoomManager::TellOponentSetYourTurn(bool isCueBallMovable) {
    if (cash()) raise<RoomCode::PassTurn>(isCueBallMovable);
}

// Has no cash check, as with the other aiming and dragging senders. Outside a room, send records
// the event without raising it.
void TabrixRoomManager::TellOpponentForStickRotation(engine::Quaternion r) {
    raise<RoomCode::StickRotation>(r);
}

void TabrixRoomManager::TellOpponentUpdatedBallValues(const std::vector<engine::Vector3>& snapshot) {
    if (cash()) raise<RoomCode::BallSnapshot>(snapshot);
}

void TabrixRoomManager::TellOpponentForBallDrag(engine::Vector3 position) {
    raise<RoomCode::BallDrag>(position);
}

// The argument order is part of the protocol, since the receiver decodes position and value in the
// order raised here.
void TabrixRoomManager::TellOpponentForPullStick(engine::Vector3 stickLocalPos, float value) {
    raise<RoomCode::PullStick>(stickLocalPos, value);
}

void TabrixRoomManager::TellOpponentForPullTableStick(engine::Vector3 start, engine::Vector3 end,
                                                      float value) {
    raise<RoomCode::PullTableStick>(start, end, value);
}

// Sent by the watcher when its replay has come to rest; the shooter's OnOpponentBallStoped acts on
// it.
void TabrixRoomManager::TellOpponentBallStoped() {
    if (cash()) raise<RoomCode::BallsStopped>();
}

void TabrixRoomManager::TellOpponentShotTaken() {
    if (cash()) raise<RoomCode::ShotTaken>();
}

void TabrixRoomManager::TellOpponentForBallDragEnd() {
    raise<RoomCode::BallDragEnd>();
}

void TabrixRoomManager::TellOpponentForBallDragBegin() {
    raise<RoomCode::BallDragBegin>();
}

void TabrixRoomManager::TellOpponentForMouseDownOnStick() {
    raise<RoomCode::MouseDownOnStick>();
}

void TabrixRoomManager::TellOpponentForDecideBall(int ballNum) {
    raise<RoomCode::DecideBall>(ballNum);
}

void TabrixRoomManager::TellOpponentForUpdatedStickPositionOnMouseUp() {
    raise<RoomCode::MouseUp>();
}

void TabrixRoomManager::TellOpponentToSetBallOnHand() {
    raise<RoomCode::SetBallOnHand>();
}

void TabrixRoomManager::TellOpponentForCueBallMoveble() {
    raise<RoomCode::CueBallMovable>();
}

// On the other client this marks the player as present and, once the match is under way, is
// treated as a return to the table.
void TabrixRoomManager::TellOpponentThatIamInPlaying() {
    raise<RoomCode::InPlaying>();
}

// The other client accepts the time without acting on it, because each side runs its own ring.
void TabrixRoomManager::TellOpponentForTimerAnim(float timer) {
    raise<RoomCode::TimerAnim>(timer);
}

// Clears WhenOpponentLeft on the other client, which InPlaying does not do.
void TabrixRoomManager::TellOpponentThatResumePlayingAfterReconnecting() {
    raise<RoomCode::Resumed>();
}

// Nothing is checked or updated on this side: the event carries no payload, and any effect takes
// place on the client that receives it.
void TabrixRoomManager::CheckOpponetStickPosAndUpdate() {
    raise<RoomCode::CheckStickPos>();
}

void TabrixRoomManager::TellOpponentToSetBallOnBase() {
    raise<RoomCode::BallOnBase>();
}

} // namespace game
