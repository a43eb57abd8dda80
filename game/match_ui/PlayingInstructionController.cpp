/*
 * Shows short texts and panels to the players of a match by filling in scene objects and switching
 * their scale between one and zero. Rule messages go through ShowInstructionOnFooter, which drops
 * them in practice, while tutorial texts skip that gate; both end in showOnFooter, which lays out
 * the line and starts the timer that hides it. The connection line has its own objects and no
 * timer, and goes when the room reports Resumed. onAwake has to run first, since the other methods
 * work on the objects it finds and pass over those that are null.
 */
#include "game/match_ui/PlayingInstructionController.h"

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match_ui/ScreenLobby.h"
#include "game/match_ui/ScreenMatch.h"
#include "game/match_ui/ScreenRoom.h"
#include "game/match_ui/Winning.h"

using platform::Json;

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;

// Names the delayed hide, so that a newer message can cancel the timer of the one before.
constexpr const char* kHideFooter = "HideFooterInstruction";
constexpr const char* kHideDisconnection = "HideDisconnectionFooterInstruction";

// A screen without the table controller runs on its own (tools, tests): a practice table, as the
// shot controls read it too.
bool isPractice() {
    return screen_room::isPractice();
}

// Callers also compare the result with "You" to pick a whole sentence where the verb changes with
// the person.
std::string who() {
    return screen_match::opponentsTurn() ? "Opponent" : "You";
}

// Hiding by scale leaves the object and its components in place, so a hidden line can still be
// given its text, size and position.
void setShown(GameObject* g, bool shown) {
    if (g) g->transform().setLocalScale(shown ? Vector3::one() : Vector3::zero());
}

void fireTrigger(GameObject* g, const char* trigger) {
    if (auto* a = g ? g->getComponent<engine::Animator>() : nullptr) a->setTrigger(trigger);
}

// Sets the line's text, fits the text box and its background (margin wider) to the text, and
// places both at `at`.
void layOut(GameObject* text, GameObject* bg, const std::string& msg, Vector3 at) {
    // Stays 0 when there is no Text component; the background is then just the margin, 50 wide.
    float width = 0;
    if (auto* t = text ? text->getComponent<engine::Text>() : nullptr) {
        t->setText(msg);
        // Measured after setText, so the width belongs to the new message. A text 200 wide gets a
        // background of 200 + 50 = 250.
        width = t->preferredWidth();
    }
    auto fit = [&](GameObject* g, float w) {
        auto* rt = g ? g->getComponent<engine::RectTransform>() : nullptr;
        if (!rt) return;
        // Only the width follows the text; the height set in the scene is kept.
        rt->setSizeDelta({w, rt->sizeDelta().y});
        rt->setAnchoredPosition3D(at);
    };
    fit(text, width);
    fit(bg, width + PlayingInstructionController::kBackgroundMargin);
}

} // namespace

void PlayingInstructionController::onAwake() {
    FooterInstruction_Bg = engine::GameObject::find("FooterInstruction_Bg");
    BallDeciderInstruction = engine::GameObject::find("BallDeciderInstruction");
    FooterInstruction = engine::GameObject::find("FooterInstruction");
    TimesUpInstruction = engine::GameObject::find("TimesUpInstruction");
    FooterDisconnectInstruction = engine::GameObject::find("FooterDisconnectInstruction");
    FooterDisconnectionInstruction_Bg = engine::GameObject::find("FooterDisconnectionInstruction_Bg");
    InstructionX = engine::GameObject::find("InstructionX");
    DisconnectionInstructionX = engine::GameObject::find("DisconnectionInstructionX");
    WinningAnimationScreen = engine::GameObject::find("WinningAnimationScreen");
    UserWinInstruction = engine::GameObject::find("UserWinInstruction");
    YouWin = engine::GameObject::find("YouWin");
}

void PlayingInstructionController::onEnable() {
    // The handle is kept in the list so that onDisable can drop it; the next onEnable subscribes
    // afresh.
    roomEvents_.push_back(
        RoomEvents::subscribe<RoomCode::Resumed, &PlayingInstructionController::DisableDisconnectionMsg>(
            this));
}

void PlayingInstructionController::onDisable() {
    roomEvents_.clear();
}

void PlayingInstructionController::ShowUserBreakingInstruction() {
    ShowInstructionOnFooter(who() == "You" ? "You are Breaking!" : "Opponent is Breaking!");
}

void PlayingInstructionController::ShowCueBallPotedInstruction() {
    ShowInstructionOnFooter(who() + " Pot the CueBall");
}

void PlayingInstructionController::ShowBallInHandInstruction() {
    ShowInstructionOnFooter(who() == "You" ? "You have a CueBall In Hand!"
                                           : "Opponent has a CueBall In Hand!");
}

void PlayingInstructionController::ShowNoBallHitToBorderInstruction() {
    ShowInstructionOnFooter("No balls hit the rail.");
}

void PlayingInstructionController::ShowWrongBallHitedInstruction(const std::string& msg) {
    // Nothing is put between the two parts, so `msg` has to bring its own leading space.
    ShowInstructionOnFooter(who() + msg);
}

void PlayingInstructionController::ShowCueNotHitAnyBallInstruction(const std::string& msg) {
    ShowInstructionOnFooter(who() + msg);
}

void PlayingInstructionController::ShowEightBallPotEarlyMsgs(const std::string& msg) {
    ShowInstructionOnFooter(msg);
}

void PlayingInstructionController::ShowInstructionOnFooter(const std::string& msg) {
    // Practice is taught through its own texts; the rule messages would only talk over them.
    if (isPractice()) return;
    showOnFooter(msg, kFooterTime);
}

void PlayingInstructionController::ShowPracticeInstructionOnFooter(const std::string& msg) {
    showOnFooter(msg, kPracticeFooterTime);
}

// The shared path of rule messages and practice texts; it does not check the mode, so a caller
// that must stay silent in practice has to do that first.
void PlayingInstructionController::showOnFooter(const std::string& msg, float hideAfter) {
    // Without this, the older message's timer would cut the new one short: texts at 0 s and 1.5 s
    // would both vanish at 2 s, while the second is due to stay until 3.5 s.
    cancelInvoke(kHideFooter);
    const float x = InstructionX ? InstructionX->transform().localPosition().x : 0.0f;
    // The text's current height on the screen canvas: its world y at the canvas's own scale of 1,
    // read as the anchored y so that a canvas scaled to the window does not move the line each time.
    auto* footerRect = FooterInstruction ? FooterInstruction->getComponent<engine::RectTransform>() : nullptr;
    // The same y is written back to the text and also given to the background, which keeps the two
    // level. The cases without a RectTransform matter only for the background, as layOut cannot
    // move such a text.
    const float y = footerRect          ? footerRect->anchoredPosition().y
                    : FooterInstruction ? FooterInstruction->transform().position().y
                                        : 0.0f;
    layOut(FooterInstruction, FooterInstruction_Bg, msg, {x, y, 0});
    setShown(FooterInstruction, true);
    setShown(FooterInstruction_Bg, true);
    invoke(kHideFooter, hideAfter, [this] { HideFooterInstruction(); });
}

void PlayingInstructionController::ShowDisconectionInstructionOnFooter(const std::string& msg) {
    // Once the result is in, the opponent leaving the room is the end of the match, not a drop.
    if (Winning::Inst && Winning::Inst->ResultTaken()) return;
    cancelInvoke(kHideDisconnection);
    const float x =
        DisconnectionInstructionX ? DisconnectionInstructionX->transform().localPosition().x : 0.0f;
    layOut(FooterDisconnectInstruction, FooterDisconnectionInstruction_Bg, msg, {x, kDisconnectionY, 0});
    // No hide is scheduled here, as a lost connection has no known length; the Resumed event takes
    // the line away.
    setShown(FooterDisconnectInstruction, true);
    setShown(FooterDisconnectionInstruction_Bg, true);
}

void PlayingInstructionController::ShowTimeUpInstruction() {
    setShown(TimesUpInstruction, true);
    fireTrigger(TimesUpInstruction, "m1");
    fireTrigger(TimesUpInstruction, "d1");
}

void PlayingInstructionController::ShowBallDecision(const std::string& ballType) {
    // Without the panel there is nothing to do, but a panel without an Image is still shown and
    // animated.
    if (!BallDeciderInstruction) return;
    if (auto* img = BallDeciderInstruction->getComponent<engine::Image>()) {
        if (ballType == "solid")
            img->setSprite("solid_msg");
        else if (ballType == "stripes")
            img->setSprite("stripes_msg");
    }
    setShown(BallDeciderInstruction, true);
    fireTrigger(BallDeciderInstruction, "k1");
}

void PlayingInstructionController::ShowResultInstruction(int userId, const Json& data) {
    // The sound setting is checked here, before the call, so a muted player gets the banner in
    // silence.
    if (screen_lobby::soundOn()) screen_match::playResultSound();
    const std::string seatName = screen_match::playerName(userId);
    if (auto* t = UserWinInstruction ? UserWinInstruction->getComponent<engine::Text>() : nullptr)
        t->setText(seatName + " Won The Game.");
    // The banner starts before the result screen is asked for, and the 2.0f handed over leaves it
    // time on screen. With no Winning instance the banner still starts.
    StartYouWinAnimation();
    if (Winning::Inst) Winning::Inst->SetAndOpenWinningScreen(0, 2.0f, data);
}

void PlayingInstructionController::StartYouWinAnimation() {
    setShown(WinningAnimationScreen, true);
    if (auto* a = YouWin ? YouWin->getComponent<engine::Animator>() : nullptr) a->setBool("win", true);
}

void PlayingInstructionController::StopYouWinAnimation() {
    // "win" is a bool, not a one-shot trigger: it holds the value StartYouWinAnimation gave it
    // until it is cleared here.
    if (auto* a = YouWin ? YouWin->getComponent<engine::Animator>() : nullptr) a->setBool("win", false);
    setShown(WinningAnimationScreen, false);
}

void PlayingInstructionController::OnClickBackToLobby() {
    // A static call, so it works without a Winning instance.
    Winning::LoadGameSelection();
}

// Run by the timer from showOnFooter. It leaves text and position alone; the next message sets
// them again.
void PlayingInstructionController::HideFooterInstruction() {
    setShown(FooterInstruction, false);
    setShown(FooterInstruction_Bg, false);
}

void PlayingInstructionController::HideDisconnectionFooterInstruction() {
    setShown(FooterDisconnectInstruction, false);
    setShown(FooterDisconnectionInstruction_Bg, false);
}

// The handler that onEnable binds to RoomCode::Resumed: once play resumes, the connection line no
// longer applies.
void PlayingInstructionController::DisableDisconnectionMsg() {
    HideDisconnectionFooterInstruction();
}

} // namespace game
