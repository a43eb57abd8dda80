/*
 * Keeps the turn state of a two-seat match and drives the seats' countdown rings. Waking collects
 * the seats and then numbers them, and the timers find a seat by that number. PassTurn() moves the
 * turn on, while a backend reply reports that the shot was taken. The turn state lives in public
 * fields, and the room is told of a taken shot through match_room.
 */
#include "game/rules/UserController.h"
#include "game/rules/SoundSetting.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/MatchRoom.h"
#include "game/rules/User.h"
#include "platform/log/Log.h"

namespace game {

void UserController::onAwake() {
    AddUserToUserList();
    SetUserId(0, 1);
}

void UserController::onEnable() {
    using Reply = BackendReplies::Reply;
    // The callback captures this component, so the subscription is held only between onEnable()
    // and onDisable().
    replies_.push_back(BackendReplies::subscribe("TAKESHORT", "UserController.OnUserTurnTaken",
                                                 [this](const Reply&) { OnUserTurnTaken(); }));
}

void UserController::onDisable() {
    replies_.clear();
}

void UserController::AddUserToUserList() {
    for (const char* name : {"User", "Opponent"}) {
        engine::GameObject* seat = engine::GameObject::find(name);
        User* user = seat ? seat->getComponent<User>() : nullptr;
        if (!user)
            platform::Log::info(std::string("UserController: the match screen has no seat \"") + name + "\"");
        // A missing seat is stored as null rather than skipped, so index 0 stays the local player
        // and index 1 the opponent.
        UserList.push_back(user);
    }
}

void UserController::SetUserId(int userId, int opponentId) {
    if (UserList.size() > 0 && UserList[0]) UserList[0]->userId = userId;
    if (UserList.size() > 1 && UserList[1]) UserList[1]->userId = opponentId;
}

int UserController::NextTurn(int turnIndex) {
    return turnIndex == 0 ? 1 : 0;
}

void UserController::PassTurn(int turnIndex) {
    playTurnSound();
    current_Turn = turnIndex;
    turnCount += 1;
    // With turnIndex 1, NextTurn() gives 0: seat 0 is stopped, then seat 1 starts from a full
    // ring.
    StopTimer(NextTurn(current_Turn));
    StartTimer(current_Turn);
}

void UserController::StartTimer(int turnIndex) {
    // Matches by userId, not list position. Both ids default to 0, so SetUserId() has to run
    // before any timer starts.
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
    match_room::turnTaken();
}

void UserController::playTurnSound() {
    if (!sound_setting::soundOn()) return;
    // The turn sound is the first of the match controller's sounds; a screen without the
    // controller still has the sound object.
    engine::AudioSource* sound = nullptr;
    if (const auto* gpc = GamePlayController::Inst) {
        // A controller with no sounds means silence; the scene's sound object is tried only when
        // there is no controller.
        sound = gpc->audioSources.empty() ? nullptr : gpc->audioSources[0];
    } else if (engine::GameObject* holder = engine::GameObject::find("AudioController")) {
        sound = holder->getComponent<engine::AudioSource>();
    }
    if (sound) sound->play();
}

} // namespace game
