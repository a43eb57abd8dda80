// The match events: the senders of every code and the dispatch of the other client's events to
// the components that act on them.
#include "game/multiplayer/TabrixRoomManager.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/rules/GamePlayController.h"
#include "game/shot/CueBallMoveHandler.h"
#include "game/shot/MouseController.h"
#include "game/shot/ShotContext.h"
#include "game/shot/StickController.h"
#include "game/shot/StickDragController.h"
#include "platform/log/Log.h"
#include "platform/net/RoomClient.h"

#include <iterator>

namespace game {

namespace {

using platform::Log;
using platform::RoomValue;

RoomValue vec(engine::Vector3 v) {
    return RoomValue::makeVec3({v.x, v.y, v.z});
}
engine::Vector3 toVector(const platform::RoomVec3& v) {
    return {v.x, v.y, v.z};
}

// The record of raised events keeps plain JSON: vectors and rotations as arrays of numbers.
Json plainJson(const RoomValue& v) {
    using T = platform::RoomValueType;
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

MouseController* findMouseController() {
    auto* app = engine::Application::currentOrNull();
    engine::Scene* scene = app ? app->scenes().activeScene() : nullptr;
    if (!scene) return nullptr;
    for (std::size_t i = 0; i < scene->rootCount(); ++i)
        if (auto* m = scene->root(i)->getComponentInChildren<MouseController>(true)) return m;
    return nullptr;
}

// Who acts on a received code.
enum class Role { Both, Watcher, Shooter, Nobody, Unknown };

// Who acts on each code of the protocol, indexed by code.
// clang-format off
constexpr Role kRoles[] = {
    Role::Both, Role::Both, Role::Both, Role::Both,                                              // 0-3
    Role::Watcher, Role::Watcher, Role::Watcher, Role::Watcher, Role::Watcher, Role::Watcher,    // 4-9
    Role::Shooter, Role::Nobody,                                                                 // 10, 11
    Role::Watcher, Role::Watcher, Role::Watcher, Role::Watcher, Role::Watcher, Role::Watcher,    // 12-17
    Role::Watcher, Role::Both, Role::Watcher, Role::Both, Role::Watcher, Role::Nobody,           // 18-23
};
// clang-format on

Role roleOf(std::uint8_t code) {
    return code < std::size(kRoles) ? kRoles[code] : Role::Unknown;
}

const RoomValue::Array* arrayOf(const RoomValue& v, std::size_t size) {
    const auto* a = v.as<RoomValue::Array>();
    return a && a->size() == size ? a : nullptr;
}

} // namespace

// --- Received match events -------------------------------------------------------------------

void TabrixRoomManager::OnEvent(std::uint8_t code, const RoomValue& value) {
    const EventOutcome outcome = dispatch(code, value);
    OnEventReceived.raise(ReceivedEvent{code, outcome});
}

TabrixRoomManager::EventOutcome TabrixRoomManager::dispatch(std::uint8_t code, const RoomValue& value) {
    const std::string name = "room: event " + std::to_string(code);
    if (!inMaster) {
        Log::info(name + " dropped: not connected to the master server");
        return EventOutcome::NotInMaster;
    }
    const Role role = roleOf(code);
    if (role == Role::Unknown) {
        Log::error(name + " ignored: unknown code");
        return EventOutcome::NotHandled;
    }
    if (role == Role::Nobody) return EventOutcome::NotHandled;
    if ((role == Role::Watcher && isServer) || (role == Role::Shooter && !isServer))
        return EventOutcome::WrongRole;

    auto wrong = [&](const char* expected) {
        Log::error(name + " ignored: the payload is " + platform::roomValueTypeName(value.type()) + ", not " +
                   expected);
        return EventOutcome::WrongPayload;
    };
    auto none = [&]() { return value.isNull(); };
    auto* gpc = GamePlayController::Inst;
    auto* stick = StickController::Inst;
    auto* power = StickDragController::Inst;
    auto* hand = CueBallMoveHandler::Inst;

    switch (code) {
    case 0: {
        const auto* a = arrayOf(value, 2);
        const std::string* id = a ? (*a)[0].as<std::string>() : nullptr;
        const std::string* userName = a ? (*a)[1].as<std::string>() : nullptr;
        if (!id || !userName) return wrong("an array of 2 strings");
        receivedUserId = *id;
        receivedUserName = *userName;
        return EventOutcome::Acted;
    }
    case 1:
        if (!none()) return wrong("none");
        isOpponentReady = true;
        return EventOutcome::Acted;
    case 2:
    case 3: {
        const bool* movable = value.as<bool>();
        if (!movable) return wrong("bool");
        if (code == 2)
            SetOpponentTurn(*movable);
        else
            SetMyTurn(*movable);
        return EventOutcome::Acted;
    }
    case 4: {
        const auto* q = value.as<platform::RoomQuat>();
        if (!q) return wrong("quat");
        if (!stick) return EventOutcome::NoReceiver;
        stick->RotateOponentStick(engine::Quaternion{q->x, q->y, q->z, q->w});
        return EventOutcome::Acted;
    }
    case 5: {
        const auto* a = value.as<RoomValue::Array>();
        std::vector<engine::Vector3> snapshot;
        if (a && !a->empty() && a->size() % 3 == 0) {
            for (const auto& e : *a) {
                const auto* v = e.as<platform::RoomVec3>();
                if (!v) break;
                snapshot.push_back(toVector(*v));
            }
        }
        if (!a || snapshot.empty() || snapshot.size() != a->size()) return wrong("an array of 3 x N vec3");
        if (!gpc) return EventOutcome::NoReceiver;
        gpc->BallSyncronizationForOpponent(std::move(snapshot));
        return EventOutcome::Acted;
    }
    case 6:
        if (!none()) return wrong("none");
        Log::info(name + " received (no action)");
        return EventOutcome::Acted;
    case 7: {
        const auto* v = value.as<platform::RoomVec3>();
        if (!v) return wrong("vec3");
        if (!hand) return EventOutcome::NoReceiver;
        hand->BallDragForOpponent(toVector(*v));
        return EventOutcome::Acted;
    }
    case 8: {
        const auto* a = arrayOf(value, 2);
        const auto* pos = a ? (*a)[0].as<platform::RoomVec3>() : nullptr;
        const float* pull = a ? (*a)[1].as<float>() : nullptr;
        if (!pos || !pull) return wrong("an array of vec3 and float");
        if (!power) return EventOutcome::NoReceiver;
        power->StickPullForOpponent(toVector(*pos), *pull);
        return EventOutcome::Acted;
    }
    case 9: {
        const auto* a = arrayOf(value, 3);
        const auto* start = a ? (*a)[0].as<platform::RoomVec3>() : nullptr;
        const auto* end = a ? (*a)[1].as<platform::RoomVec3>() : nullptr;
        const float* pull = a ? (*a)[2].as<float>() : nullptr;
        if (!start || !end || !pull) return wrong("an array of vec3, vec3 and float");
        if (!stick) return EventOutcome::NoReceiver;
        stick->TableStickPullForOpponent(toVector(*start), toVector(*end), *pull);
        return EventOutcome::Acted;
    }
    case 10:
        if (!none()) return wrong("none");
        OnOpponentBallStoped();
        return EventOutcome::Acted;
    case 12:
    case 13:
        if (!none()) return wrong("none");
        if (!hand) return EventOutcome::NoReceiver;
        if (code == 12)
            hand->DragEndForOpponent();
        else
            hand->DragBeginForOpponent();
        return EventOutcome::Acted;
    case 14:
        if (!none()) return wrong("none");
        if (!power) return EventOutcome::NoReceiver;
        power->OnMouseDownOnStickForOponent();
        return EventOutcome::Acted;
    case 15: {
        const auto* ball = value.as<std::int32_t>();
        if (!ball) return wrong("int");
        if (!gpc) return EventOutcome::NoReceiver;
        gpc->DecideBallForOpponent(*ball);
        return EventOutcome::Acted;
    }
    case 16: {
        if (!none()) return wrong("none");
        MouseController* mouse = findMouseController();
        if (!mouse) return EventOutcome::NoReceiver;
        mouse->MouseUpForOpponent();
        return EventOutcome::Acted;
    }
    case 17:
    case 18:
        if (!none()) return wrong("none");
        if (!gpc) return EventOutcome::NoReceiver;
        if (code == 17)
            gpc->SetBallOnHandForOpponent();
        else
            gpc->SetCueBallMovableForOpponent();
        return EventOutcome::Acted;
    case 19:
        if (!none()) return wrong("none");
        OpponentInPlaying = true;
        UserLeftSend = false;
        return EventOutcome::Acted;
    case 20:
        // The peer's ring time: accepted, and each client runs its own ring.
        if (!value.as<float>()) return wrong("float");
        return EventOutcome::Acted;
    case 21:
        if (!none()) return wrong("none");
        WhenOpponentLeft = false;
        if (PlayingInstructionController::Inst) PlayingInstructionController::Inst->DisableDisconnectionMsg();
        return EventOutcome::Acted;
    case 22:
        if (!none()) return wrong("none");
        if (!gpc) return EventOutcome::NoReceiver;
        gpc->CheckAndUpdateStickPosOnDragStart();
        return EventOutcome::Acted;
    default:
        return EventOutcome::NotHandled;
    }
}

// --- Match events -----------------------------------------------------------------------------

void TabrixRoomManager::raise(std::uint8_t code, const char* name, const RoomValue& payload) {
    SentEvents.push_back({code, name, plainJson(payload)});
    while (SentEvents.size() > kSentEventsKept)
        SentEvents.pop_front();
    // Outside a room the event goes nowhere (practice, or the room is being left).
    if (client_ && client_->isInRoom()) client_->raiseEvent(code, payload);
}

const TabrixRoomManager::RoomEvent* TabrixRoomManager::lastEvent(std::uint8_t code) const {
    for (auto it = SentEvents.rbegin(); it != SentEvents.rend(); ++it)
        if (it->code == code) return &*it;
    return nullptr;
}

void TabrixRoomManager::TellOponentSetMyTurn(bool isCueBallMovable) {
    if (shot::isCash()) raise(2, "TellOponentSetMyTurn", RoomValue::makeBool(isCueBallMovable));
}

void TabrixRoomManager::TellOponentSetYourTurn(bool isCueBallMovable) {
    if (shot::isCash()) raise(3, "TellOponentSetYourTurn", RoomValue::makeBool(isCueBallMovable));
}

void TabrixRoomManager::TellOpponentForStickRotation(engine::Quaternion r) {
    raise(4, "TellOpponentForStickRotation", RoomValue::makeQuat({r.x, r.y, r.z, r.w}));
}

void TabrixRoomManager::TellOpponentUpdatedBallValues(const std::vector<engine::Vector3>& snapshot) {
    if (!shot::isCash()) return;
    RoomValue::Array values;
    values.reserve(snapshot.size());
    for (const auto& v : snapshot)
        values.push_back(vec(v));
    raise(5, "TellOpponentUpdatedBallValues", RoomValue::makeArray(std::move(values)));
}

void TabrixRoomManager::TellOpponentForBallDrag(engine::Vector3 position) {
    raise(7, "TellOpponentForBallDrag", vec(position));
}

void TabrixRoomManager::TellOpponentForPullStick(engine::Vector3 stickLocalPos, float value) {
    raise(8, "TellOpponentForPullStick",
          RoomValue::makeArray({vec(stickLocalPos), RoomValue::makeFloat(value)}));
}

void TabrixRoomManager::TellOpponentForPullTableStick(engine::Vector3 start, engine::Vector3 end,
                                                      float value) {
    raise(9, "TellOpponentForPullTableStick",
          RoomValue::makeArray({vec(start), vec(end), RoomValue::makeFloat(value)}));
}

void TabrixRoomManager::TellOpponentBallStoped() {
    if (shot::isCash()) raise(10, "TellOpponentBallStoped", RoomValue());
}

void TabrixRoomManager::TellOpponentShotTaken() {
    if (shot::isCash()) raise(11, "ShotMyTurn", RoomValue());
}

void TabrixRoomManager::TellOpponentForBallDragEnd() {
    raise(12, "TellOpponentForBallDragEnd", RoomValue());
}

void TabrixRoomManager::TellOpponentForBallDragBegin() {
    raise(13, "TellOpponentForBallDragBegin", RoomValue());
}

void TabrixRoomManager::TellOpponentForMouseDownOnStick() {
    raise(14, "TellOpponentForMouseDownOnStick", RoomValue());
}

void TabrixRoomManager::TellOpponentForDecideBall(int ballNum) {
    raise(15, "TellOpponentForDecideBall", RoomValue::makeInt(ballNum));
}

void TabrixRoomManager::TellOpponentForUpdatedStickPositionOnMouseUp() {
    raise(16, "TellOpponentForUpdatedStickPositionOnMouseUp", RoomValue());
}

void TabrixRoomManager::TellOpponentToSetBallOnHand() {
    raise(17, "TellOpponentToSetBallOnHand", RoomValue());
}

void TabrixRoomManager::TellOpponentForCueBallMoveble() {
    raise(18, "TellOpponentForCueBallMoveble", RoomValue());
}

void TabrixRoomManager::TellOpponentThatIamInPlaying() {
    raise(19, "TellOpponentThatIamInPlaying", RoomValue());
}

void TabrixRoomManager::TellOpponentForTimerAnim(float timer) {
    raise(20, "TellOpponentForTimerAnim", RoomValue::makeFloat(timer));
}

void TabrixRoomManager::TellOpponentThatResumePlayingAfterReconnecting() {
    raise(21, "TellOpponentThatResumePlayingAfterReconnecting", RoomValue());
}

void TabrixRoomManager::CheckOpponetStickPosAndUpdate() {
    raise(22, "CheckOpponetStickPosAndUpdate", RoomValue());
}

void TabrixRoomManager::TellOpponentToSetBallOnBase() {
    raise(23, "TellOpponentToSetBallOnBase", RoomValue());
}

} // namespace game
