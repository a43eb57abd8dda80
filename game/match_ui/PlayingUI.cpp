/*
 * Drives the match screen's controls and header. Slider events become stick pulls and a shot,
 * button names open the menu or the spin panel, and the room's seats fill the header. Panels are
 * open or hidden by scale, so their state is read back from the transform and not from a flag.
 * onAwake finds the scene objects before start seats the players, and the layout methods look up
 * the rest by name when they are called.
 */
#include "game/match_ui/PlayingUI.h"

#include "engine/app/Application.h"
#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/match_ui/PlayingChat.h"
#include "game/match_ui/PlayingSetting.h"
#include "game/match_ui/ScreenAccount.h"
#include "game/match_ui/ScreenLobby.h"
#include "game/match_ui/ScreenMatch.h"
#include "game/match_ui/ScreenRoom.h"
#include "game/rules/PracticeGameHandler.h"
#include "game/shot/ShotContext.h"
#include "game/shot/StickController.h"
#include "platform/log/Log.h"

#include <exception>

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;

// Only a scale of exactly zero counts as closed, which is the value the hiding code sets.
bool scaledOpen(const GameObject& g) {
    return !(g.transform().localScale() == Vector3::zero());
}

void show(GameObject* g, bool on) {
    if (g) g->transform().setLocalScale(on ? Vector3::one() : Vector3::zero());
}

void anchorAt(GameObject* g, Vector3 p) {
    if (!g) return;
    if (auto* rt = g->getComponent<engine::RectTransform>()) rt->setAnchoredPosition3D(p);
}

GameObject* named(const char* name) {
    return shot::findObject(name);
}

// The practice tutorial and the table controller fill in their members with their own issues;
// read and call what is there.
template <class H> void stopTapHand(H* h) {
    // The test has to sit in a template: for a handler type without this method the branch is
    // discarded and never compiled, where an ordinary function would fail to build.
    if constexpr (requires { h->StopTapIndicator(); })
        if (h) h->StopTapIndicator();
}

template <class H> bool handBlocksSpinButton(const H* h) {
    if (!h) return false;
    // This member must exist in the handler type, while the two below are read only if it has
    // them. A null handler blocks nothing.
    bool blocked = h->IsCueBallMoveIndicatorRunning;
    if constexpr (requires { h->IsDragIndicatorRunning; }) blocked = blocked || h->IsDragIndicatorRunning;
    if constexpr (requires { h->IsPullIndicatorRunning; }) blocked = blocked || h->IsPullIndicatorRunning;
    return blocked;
}

/// Starts the spin panel's tutorial hand when the handler has that step.
template <class H> void startSpinHand(H* h) {
    if constexpr (requires { h->CueAdjustIndicate(); })
        if (h) h->CueAdjustIndicate();
}

void click() {
    screen_lobby::playClick();
}

} // namespace

void PlayingUI::deserialize(engine::FieldReader& f) {
    f.ref("CueAdjuster", CueAdjuster);
    f.ref("stickSlider", stickSlider);
    f.ref("Chips_Bg", Chips_Bg);
}

// References read by deserialize take precedence; the lookup by name only fills those still null.
// CueAdjuster has no such fallback, so the methods that use it check for null.
void PlayingUI::onAwake() {
    // The phone app locks the screen to landscape here; a desktop window is landscape already.
    if (!stickSlider)
        if (GameObject* s = named("StickSlider")) stickSlider = s->getComponent<engine::Slider>();
    if (GameObject* header = gameObject().findChild("Header")) {
        User = header->findChild("User");
        Opponent = header->findChild("Opponent");
    }
    if (!Chips_Bg) Chips_Bg = named("Chips_Bg");
}

void PlayingUI::start() {
    SetAndSitUserOnHeader();
}

void PlayingUI::GetValueFromSlider(int num) {
    auto* stick = StickController::Inst;
    switch (num) {
    case 0:
        // A drag runs through events 0, 1 and 2. The press turns the balls' trigger setting off
        // and marks the stick as pulling before the first value arrives.
        shot::setBallsTrigger(false);
        if (stick) stick->IsStickPulling = true;
        break;
    case 1:
        if (stick && stickSlider) stick->PullStickBasedOnUserInput(stickSlider->value());
        break;
    case 2: {
        // Read before the slider is reset below: released at 0.6, the shot gets 0.6 and the slider
        // then goes to 0.
        const float value = stickSlider ? stickSlider->value() : 0.0f;
        if (stick) stick->IsStickPulling = false;
        shot::stickSliderUp(value);
        // Back to rest without pulling the stick again.
        if (stickSlider) stickSlider->setValueWithoutNotify(0);
        break;
    }
    default:
        break;
    }
}

void PlayingUI::OnClickBtn(const std::string& btnName) {
    click();
    if (btnName == "more") {
        if (auto* menu = PlayingSetting::Inst) {
            menu->SetBackMenuOnOpen();
            menu->OpenPlayingPopUp();
        }
    } else if (btnName == "cueadjuster") {
        openSpinPanelFromButton();
    } else if (btnName == "cueclose") {
        OpenCueAdjuster(Vector3::zero());
    }
    // "light" has nothing behind it on this screen.
}

void PlayingUI::openSpinPanelFromButton() {
    // Practice depends on the tutorial hands, a cash match on holding the turn; other matches have
    // no turn check here. In practice the tap hand is stopped even if another running hand then
    // keeps the panel shut.
    if (shot::isPractice()) {
        auto* hands = PracticeGameHandler::Inst;
        stopTapHand(hands);
        if (handBlocksSpinButton(hands)) return;
    } else if (shot::isCash() && !shot::holdsTurn()) {
        return;
    }
    // The spin panel does not open over an open chat panel.
    if (PlayingChat::Inst && scaledOpen(PlayingChat::Inst->gameObject())) return;
    // Both markers go back to the centre, so each opening by the button starts without the spin
    // chosen before. Calling OpenCueAdjuster directly leaves them where they are.
    if (GameObject* marker = named("CueMarker")) marker->transform().setLocalPosition(Vector3::zero());
    if (GameObject* dot = named("Btn_Marker")) dot->transform().setLocalPosition(Vector3::zero());
    OpenCueAdjuster(Vector3::one());
}

void PlayingUI::OpenCueAdjuster(Vector3 scale) {
    if (CueAdjuster) CueAdjuster->transform().setLocalScale(scale);
    if (scale == Vector3::zero()) {
        // The close button disappears with the panel, so the finger can no longer count as being
        // on it; a flag left set would carry over to the next opening.
        SetPointerOnCueClose(false);
        return;
    }
    // Tested before the flag is set on the next line, so the tutorial hand starts at the first
    // opening only.
    if (shot::isPractice() && !cueAdjusterOpened_) startSpinHand(PracticeGameHandler::Inst);
    cueAdjusterOpened_ = true;
    // The count goes up as a frame starts, so an opening between frames belongs to the one before.
    cueAdjusterOpenFrame_ = engine::Application::current().time().frameCount();
}

bool PlayingUI::IsCueAdjusterOpen() const {
    return CueAdjuster && scaledOpen(*CueAdjuster);
}

bool PlayingUI::CueAdjusterOpenedThisFrame() const {
    // An opening stamped 120 gives true while the count is 120 and false from 121 on. Zero is the
    // stamp of a panel never opened, so it must not match a count of 0. A panel closed again
    // within the frame gives false.
    return IsCueAdjusterOpen() && cueAdjusterOpenFrame_ != 0 &&
           cueAdjusterOpenFrame_ == engine::Application::current().time().frameCount();
}

void PlayingUI::SetAndSitUserOnHeader() {
    const std::string localId = screen_account::ownId();
    for (const screen_room::Seat& seated : screen_room::seats()) {
        // Every id but the local one goes to Opponent, so with several such seats the last one's
        // name stands.
        GameObject* seat = seated.id == localId ? User : Opponent;
        // The labels and picture live under the seat's first child; a seat without one is skipped
        // whole, seatPlayer included.
        if (!seat || !seat->child(0)) continue;
        GameObject* info = seat->child(0);
        if (GameObject* label = info->findChild("Username_Bg/UserName"))
            if (auto* t = label->getComponent<engine::Text>()) t->setText(seated.name);
        screen_match::seatPlayer(*seat, seated.index);
        // With no picture given, the image already in the mask stays.
        if (!seated.picture.empty())
            if (GameObject* mask = info->findChild("ProfileMask"); mask && mask->child(0))
                screen_account::loadPicture(seated.picture, mask->child(0));
    }
}

// Both branches set the same panels, chip objects and badge alpha, so a call after a change of
// game undoes the other layout.
void PlayingUI::SetPlayingBasedOnGame() {
    try {
        if (!shot::isNineBall()) {
            show(named("NineBallToShow"), false);
            show(named("UserPotedBalls_Bg"), true);
            show(named("OponentPotedBalls_Bg"), true);
            GameObject* icon = named("chipsIcon_8ball");
            GameObject* value = named("chipsValue_8ball");
            anchorAt(icon, {0, 8.5f, 0});
            anchorAt(value, {0, -12.5f, 0});
            show(icon, true);
            show(value, true);
            show(named("9BallChipBg"), false);
            if (Chips_Bg) {
                if (auto* img = Chips_Bg->getComponent<engine::Image>()) img->setAlpha(1);
                if (auto* rt = Chips_Bg->getComponent<engine::RectTransform>()) {
                    // Only y is fixed at 7.5; x is read back and kept.
                    auto p = rt->anchoredPosition();
                    rt->setAnchoredPosition({p.x, 7.5f});
                }
            }
        } else {
            show(named("NineBallToShow"), true);
            show(named("UserPotedBalls_Bg"), false);
            show(named("OponentPotedBalls_Bg"), false);
            show(named("9BallChipBg"), true);
            // The badge is hidden through its image's alpha, not its scale, and the icon and value
            // get their own calls below.
            if (Chips_Bg)
                if (auto* img = Chips_Bg->getComponent<engine::Image>()) img->setAlpha(0);
            show(named("chipsIcon_8ball"), false);
            show(named("chipsValue_8ball"), false);
        }
    } catch (const std::exception& e) {
        // A failure is logged and goes no further; elements set before it keep their new state.
        platform::Log::error(std::string("match screen layout: ") + e.what());
    }
}

void PlayingUI::SetHeaderForPracticeMode() {
    // Taken by position, not by name as in onAwake, so what practice hides has to remain the HUD's
    // first child.
    show(gameObject().child(0), false);
    show(named("Btn_Chat"), false);
}

void PlayingUI::SetPointerOnCueClose(bool on) {
    screen_match::pointerOnCueClose(on);
}

} // namespace game
