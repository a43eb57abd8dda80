#include "game/shot/ShotContext.h"

#include "engine/app/Application.h"
#include "engine/input/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameMode.h"
#include "game/match_ui/PlayingChat.h"
#include "game/match_ui/PlayingSetting.h"
#include "game/match_ui/PlayingUI.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/PracticeGameHandler.h"
#include "game/rules/User.h"
#include "game/rules/UserController.h"

#include <cstddef>
#include <type_traits>

namespace game::shot {

namespace {

// The table controller and the seat controller grow their fields issue by issue; read what is
// there and fall back to the values they start with. Without a table controller the table runs on
// its own (tools, tests): a local game.
template <class T> GameMode modeOf(const T* tc) {
    if (!tc) return GameMode::Practice;
    if constexpr (requires { tc->_gameMode; })
        return tc->_gameMode;
    else
        return GameMode::Cash;
}

template <class T> bool turnSetOf(const T* tc) {
    if constexpr (requires { tc->IsMyTurnSet; })
        return tc && tc->IsMyTurnSet;
    else
        return false;
}

template <class T> int currentTurnOf(const T* uc) {
    if constexpr (requires { uc->current_Turn; })
        return uc ? static_cast<int>(uc->current_Turn) : 0;
    else
        return 0;
}

template <class T> int turnCountOf(const T* uc) {
    if constexpr (requires { uc->turnCount; })
        return uc ? static_cast<int>(uc->turnCount) : 0;
    else
        return 0;
}

template <class T> const User* seatOf(const T* uc, int index) {
    if constexpr (requires { uc->UserList[0]; }) {
        if (!uc || index < 0 || static_cast<std::size_t>(index) >= uc->UserList.size()) return nullptr;
        const auto& seat = uc->UserList[static_cast<std::size_t>(index)];
        if constexpr (std::is_pointer_v<std::decay_t<decltype(seat)>>)
            return seat;
        else
            return &seat;
    } else {
        return nullptr;
    }
}

// Calls the room manager's sender when it has one (the generic lambda keeps the test dependent).
#define TABRIX_SEND(call)                                                                        \
    [&](auto* rm) {                                                                              \
        if constexpr (requires { rm->call; })                                                    \
            if (rm) rm->call;                                                                    \
    }(TabrixRoomManager::Inst)

bool scaledOpen(const engine::GameObject& g) { return !(g.transform().localScale() == engine::Vector3::zero()); }

} // namespace

bool isPractice() { return modeOf(TabrixController::Inst) == GameMode::Practice; }
bool isCash() { return modeOf(TabrixController::Inst) == GameMode::Cash; }

bool isNineBall() {
    return TabrixController::Inst && TabrixController::Inst->_tabrixSelectionType == TabrixSelectionType::NineBallPool;
}

bool holdsTurn() { return TabrixRoomManager::Inst && TabrixRoomManager::Inst->isServer; }
bool myTurnSet() { return turnSetOf(TabrixController::Inst); }
bool mayControlInCash() { return holdsTurn() && myTurnSet(); }

bool practiceBlocksInput() {
    const auto* p = PracticeGameHandler::Inst;
    return p && (p->IsTapIndicatorRunning || p->IsCueBallMoveIndicatorRunning);
}

bool spinPanelOpen() { return PlayingUI::Inst && PlayingUI::Inst->IsCueAdjusterOpen(); }

bool sidePanelOpen() {
    if (spinPanelOpen()) return true;
    return PlayingChat::Inst && scaledOpen(PlayingChat::Inst->gameObject());
}

void closeSettingsUnlessPointerOnIt() {
    auto* s = PlayingSetting::Inst;
    if (s && s->IsOpen && !s->IsPointerOnBackPopUp) s->CheckAndClosePopUp();
}

int currentTurn() { return currentTurnOf(UserController::Inst); }
int turnCount() { return turnCountOf(UserController::Inst); }

bool canStrikeEight(int index) {
    const User* u = seatOf(UserController::Inst, index);
    return u && u->can8BallStrike;
}

void sendStickRotation(engine::Quaternion rotation) { TABRIX_SEND(TellOpponentForStickRotation(rotation)); }
void sendCheckStickPos() { TABRIX_SEND(CheckOpponetStickPosAndUpdate()); }
void sendStickPositionOnMouseUp() { TABRIX_SEND(TellOpponentForUpdatedStickPositionOnMouseUp()); }
void sendMouseDownOnStick() { TABRIX_SEND(TellOpponentForMouseDownOnStick()); }
void sendPullStick(engine::Vector3 handleLocalPos, float handleY) {
    TABRIX_SEND(TellOpponentForPullStick(handleLocalPos, handleY));
}
void sendBallDragBegin() { TABRIX_SEND(TellOpponentForBallDragBegin()); }
void sendBallDrag(engine::Vector3 position) { TABRIX_SEND(TellOpponentForBallDrag(position)); }
void sendBallDragEnd() { TABRIX_SEND(TellOpponentForBallDragEnd()); }
void sendBallOnBase() { TABRIX_SEND(TellOpponentToSetBallOnBase()); }

engine::Vector3 pointerWorld(float depth) {
    auto* app = engine::Application::currentOrNull();
    const engine::Camera* cam = engine::Camera::main();
    if (!app || !cam) return {};
    const engine::Vector2 p = app->input().pointerPosition();
    return cam->screenToWorldPoint({p.x, p.y, depth});
}

engine::GameObject* findObject(const char* name) {
    auto* app = engine::Application::currentOrNull();
    return app ? app->find(name) : nullptr;
}

} // namespace game::shot
