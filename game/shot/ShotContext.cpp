/*
 * Gives the shot controls one set of free functions over the match singletons, so that a control
 * needs no pointer to them. Mode and turn questions go to match_facts; requests go to the match
 * controller, practice handler, panels or room manager. No state is kept here, so each answer is
 * read afresh at the call. Calls through Inst turn into a no-op or false when the singleton is
 * absent, whereas those through required() count on a GamePlayController in the scene.
 */
#include "game/shot/ShotContext.h"

#include "engine/app/Application.h"
#include "engine/input/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/match_ui/PlayingChat.h"
#include "game/match_ui/PlayingSetting.h"
#include "game/match_ui/PlayingUI.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "game/rules/GamePlayController.h"
#include "game/rules/MatchFacts.h"
#include "game/rules/PracticeGameHandler.h"

namespace game::shot {

namespace {

// A panel counts as closed when its local scale equals zero, so one still growing or shrinking
// reads as open.
bool scaledOpen(const engine::GameObject& g) {
    return !(g.transform().localScale() == engine::Vector3::zero());
}

} // namespace

bool isPractice() {
    return match_facts::isPractice();
}
bool isCash() {
    return match_facts::isCash();
}

bool isNineBall() {
    return match_facts::isNineBall();
}

bool holdsTurn() {
    return match_facts::holdsTurn();
}
bool myTurnSet() {
    return match_facts::myTurnSet();
}
// Does not test the mode, so callers ask isCash() first and leave practice play unaffected.
bool mayControlInCash() {
    return holdsTurn() && myTurnSet();
}

// Either of the two hints blocks input; without a practice handler the answer is false.
bool practiceBlocksInput() {
    const auto* p = PracticeGameHandler::Inst;
    return p && (p->IsTapIndicatorRunning || p->IsCueBallMoveIndicatorRunning);
}

void endBallInHandHint() {
    if (auto* p = PracticeGameHandler::Inst; p && p->IsCueBallMoveIndicatorRunning)
        p->StopCueBallMoveAnimation();
}
void endStickDragHint() {
    if (auto* p = PracticeGameHandler::Inst) p->StopDragIndicator();
}
void endStickPullHints() {
    if (auto* p = PracticeGameHandler::Inst) {
        p->StopPullIndicator();
        p->StopAllAnimation();
    }
}
void endCueAdjustHint() {
    if (auto* p = PracticeGameHandler::Inst) p->StopCueAdjust();
}

bool spinPanelOpen() {
    return PlayingUI::Inst && PlayingUI::Inst->IsCueAdjusterOpen();
}
bool spinPanelOpenedThisFrame() {
    return PlayingUI::Inst && PlayingUI::Inst->CueAdjusterOpenedThisFrame();
}
void closeSpinPanel() {
    if (PlayingUI::Inst) PlayingUI::Inst->OpenCueAdjuster(engine::Vector3::zero());
}

// The spin panel is asked first, through PlayingUI; for the chat panel the scale of its object
// decides.
bool sidePanelOpen() {
    if (spinPanelOpen()) return true;
    return PlayingChat::Inst && scaledOpen(PlayingChat::Inst->gameObject());
}

void closeSettingsUnlessPointerOnIt() {
    // All three conditions must hold: a press on the menu itself must not close it under the
    // finger.
    auto* s = PlayingSetting::Inst;
    if (s && s->IsOpen && !s->IsPointerOnBackPopUp) s->CheckAndClosePopUp();
}

int currentTurn() {
    return match_facts::currentTurn();
}
int turnCount() {
    return match_facts::turnCount();
}

bool canStrikeEight(int index) {
    return match_facts::canStrikeEight(index);
}

bool allBallsStable() {
    return GamePlayController::required().IsAllBallStable();
}
void checkStickPosOnDragStart() {
    GamePlayController::required().CheckAndUpdateStickPosOnDragStart();
}
void letShotRun() {
    GamePlayController::required().canRun = true;
}
void enableTableObjects(bool enable) {
    GamePlayController::required().EnableObjects(enable);
}
void updateStickPos() {
    GamePlayController::required().UpdateStickPos();
}
void setBallsTrigger(bool isTrigger) {
    if (auto* gpc = GamePlayController::Inst) gpc->SetBallsToIsTrigger(isTrigger);
}
void stickSliderUp(float stickValue) {
    if (auto* gpc = GamePlayController::Inst) gpc->OnStickSliderUp(stickValue);
}
bool pointerOnCueClose() {
    return GamePlayController::Inst && GamePlayController::Inst->IsPointerOnCueClose;
}
// The flag and the direction are set in one call, and a later call overwrites the earlier choice.
void cueAdjusted(engine::Vector3 dir) {
    if (auto* gpc = GamePlayController::Inst) {
        gpc->IsCueAdjusterActive = true;
        gpc->AfterCueAdjustCueDir = dir;
    }
}

// None of the send functions checks mode or turn; the caller decides whether the opponent should
// hear of it.
void sendStickRotation(engine::Quaternion rotation) {
    if (auto* rm = TabrixRoomManager::Inst) rm->TellOpponentForStickRotation(rotation);
}
void sendCheckStickPos() {
    if (auto* rm = TabrixRoomManager::Inst) rm->CheckOpponetStickPosAndUpdate();
}
void sendStickPositionOnMouseUp() {
    if (auto* rm = TabrixRoomManager::Inst) rm->TellOpponentForUpdatedStickPositionOnMouseUp();
}
void sendMouseDownOnStick() {
    if (auto* rm = TabrixRoomManager::Inst) rm->TellOpponentForMouseDownOnStick();
}
void sendPullStick(engine::Vector3 handleLocalPos, float handleY) {
    if (auto* rm = TabrixRoomManager::Inst) rm->TellOpponentForPullStick(handleLocalPos, handleY);
}
void sendBallDragBegin() {
    if (auto* rm = TabrixRoomManager::Inst) rm->TellOpponentForBallDragBegin();
}
void sendBallDrag(engine::Vector3 position) {
    if (auto* rm = TabrixRoomManager::Inst) rm->TellOpponentForBallDrag(position);
}
void sendBallDragEnd() {
    if (auto* rm = TabrixRoomManager::Inst) rm->TellOpponentForBallDragEnd();
}
void sendBallOnBase() {
    if (auto* rm = TabrixRoomManager::Inst) rm->TellOpponentToSetBallOnBase();
}

// Returns a default vector when there is no running application or main camera. Otherwise the
// pointer position supplies x and y, and depth the z handed to the camera.
engine::Vector3 pointerWorld(float depth) {
    auto* app = engine::Application::currentOrNull();
    const engine::Camera* cam = engine::Camera::main();
    if (!app || !cam) return {};
    const engine::Vector2 p = app->input().pointerPosition();
    return cam->screenToWorldPoint({p.x, p.y, depth});
}

engine::GameObject* findObject(const char* name) {
    return engine::GameObject::find(name);
}

} // namespace game::shot
