#include "game/rules/UserController.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "game/lobby/AudioManager.h"
#include "game/multiplayer/TabrixController.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/User.h"
#include "platform/log/Log.h"

namespace game {

namespace {

engine::GameObject* findObject(const char* name) {
    auto* app = engine::Application::currentOrNull();
    return app ? app->find(name) : nullptr;
}

// The turn sound is the first source of the match controller's sound set, which it collects from
// "AudioController"; read that object directly while the controller does not publish the set.
template <class G> engine::AudioSource* turnSound(G* gpc) {
    if constexpr (requires { gpc->audioSources[0]; }) {
        if (gpc) return gpc->audioSources.empty() ? nullptr : gpc->audioSources[0];
    }
    engine::GameObject* holder = findObject("AudioController");
    return holder ? holder->getComponent<engine::AudioSource>() : nullptr;
}

// Online, the stick refuses input from the shot until the room manager grants the next turn.
template <class T> void closeTurnInput(T* tc) {
    if constexpr (requires { tc->IsMyTurnSet; }) {
        if (tc) tc->IsMyTurnSet = false;
    }
}

} // namespace

void UserController::awake() {
    Inst = this;
    AddUserToUserList();
    SetUserId(0, 1);
}

void UserController::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void UserController::AddUserToUserList() {
    for (const char* name : {"User", "Opponent"}) {
        engine::GameObject* seat = findObject(name);
        User* user = seat ? seat->getComponent<User>() : nullptr;
        if (!user) platform::Log::info(std::string("UserController: the match screen has no seat \"") + name + "\"");
        UserList.push_back(user);
    }
}

void UserController::SetUserId(int userId, int opponentId) {
    if (UserList.size() > 0 && UserList[0]) UserList[0]->userId = userId;
    if (UserList.size() > 1 && UserList[1]) UserList[1]->userId = opponentId;
}

int UserController::NextTurn(int turnIndex) { return turnIndex == 0 ? 1 : 0; }

void UserController::PassTurn(int turnIndex) {
    playTurnSound();
    current_Turn = turnIndex;
    turnCount += 1;
    StopTimer(NextTurn(current_Turn));
    StartTimer(current_Turn);
}

void UserController::StartTimer(int turnIndex) {
    for (User* u : UserList)
        if (u && u->userId == turnIndex) u->StartTurnAnimation(kTurnTime);
}

void UserController::StopTimer(int turnIndex) {
    for (User* u : UserList)
        if (u && u->userId == turnIndex) u->StopTurnAnimation();
}

void UserController::ResetTimer() {
    for (User* u : UserList)
        if (u) u->StopTurnAnimation();
}

void UserController::OnUserTurnTaken() {
    IsHitCue = true;
    IsTimeOut = false;
    if (GamePlayController::Inst) GamePlayController::Inst->IsTurnTaken = true;
    closeTurnInput(TabrixController::Inst);
}

void UserController::playTurnSound() {
    if (!AudioManager::Inst || !AudioManager::Inst->SoundOn) return;
    if (engine::AudioSource* s = turnSound(GamePlayController::Inst)) s->play();
}

} // namespace game
