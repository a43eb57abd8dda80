/*
 * Builds a small match screen object by object and gives tests short ways to read it. Setup goes
 * from sound and power widget to canvas, seats and messages, and creates the managers last,
 * because they find the objects by name. The readers depend on the same names and child order, so
 * a change in the builders has to be matched there. Messages are hidden by a zero scale, not by
 * deactivating them, and the power widget's reset flag is the trace an expired turn leaves for the
 * tests.
 */
#include "game/match_ui/MatchHudFixture.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/lobby/AudioManager.h"
#include "game/match_ui/PlayingInstructionController.h"
#include "game/multiplayer/TabrixController.h"
#include "game/rules/User.h"
#include "game/rules/UserController.h"
#include "game/shot/StickDragController.h"

#include <stdexcept>

namespace hudtest {

using engine::GameObject;

namespace {

// Both anchors get the same point, so the size delta is the rectangle's actual size. With separate
// anchors it would be added to the span between them. The defaults centre the object in its
// parent.
engine::RectTransform* rect(GameObject& g, engine::Vector2 size, engine::Vector2 anchor = {0.5f, 0.5f},
                            engine::Vector2 at = {0, 0}) {
    auto* rt = g.addComponent<engine::RectTransform>();
    rt->setAnchorMin(anchor);
    rt->setAnchorMax(anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(at);
    return rt;
}

} // namespace

void MatchHudFixture::SetUp() {
    scene = &app.scenes().createEmptyScene("Pool");

    audio = scene->createObject("AudioManager")->addComponent<game::AudioManager>();
    audio->SoundOn = true;
    GameObject* sounds = scene->createObject("AudioController");
    // The order matters: turnSoundPlaying() reads the first source on this object, so "Turn" has
    // to stay in front.
    for (const char* clip : {"Turn", "MatchStart", "Win", "Loss"})
        sounds->addComponent<engine::AudioSource>()->setClip(engine::AudioClip{clip, 0.5f});

    GameObject* widget = scene->createObject("PowerStick");
    widget->createChild("StickHandle");
    power = widget->addComponent<game::StickDragController>();
    power->stick = widget->findChild("StickHandle");

    GameObject* canvas = scene->createObject("HudCanvas");
    canvas->addComponent<engine::Canvas>();
    GameObject* playing = canvas->createChild("PlayingUI");
    // A point at the top centre, 60 below the edge. With a centred pivot the 120-high header
    // around it reaches exactly up to the top of the screen.
    rect(*playing, {0, 0}, {0.5f, 1}, {0, -60});
    GameObject* header = playing->createChild("Header");
    rect(*header, {1280, 120});
    buildSeat(*header, "User");
    buildSeat(*header, "Opponent");
    buildMessages(*canvas);

    // The managers come last: they look the screen up when created.
    GameObject* managers = scene->createObject("GameManager");
    users = managers->addComponent<game::UserController>();
    messages = managers->addComponent<game::PlayingInstructionController>();
    // Drops a reset raised while the screen was being built, so the first call in a test reports
    // only what the test caused.
    takeStickReset();
}

// "Body" has to be the seat's first child, because ring() goes through child 0 to reach the timer.
// The User component is added last, when the objects below the seat already exist for it to find.
void MatchHudFixture::buildSeat(GameObject& header, const std::string& name) {
    GameObject* seatObj = header.createChild(name);
    rect(*seatObj, {300, 100});
    GameObject* body = seatObj->createChild("Body");
    rect(*body, {300, 100});
    GameObject* timer = body->createChild("UserTimer");
    rect(*timer, {90, 90});
    auto* img = timer->addComponent<engine::Image>();
    img->type = engine::Image::Type::Filled;
    img->setFillAmount(0);
    GameObject* bg = body->createChild("Username_Bg");
    rect(*bg, {180, 40});
    GameObject* label = bg->createChild("UserName");
    rect(*label, {180, 40});
    label->addComponent<engine::Text>()->setText(name);
    seatObj->addComponent<game::User>();
}

void MatchHudFixture::buildMessages(GameObject& canvas) {
    const engine::Vector2 bottom{0, 0};
    // Text and background are siblings rather than parent and child, so each has a scale of its
    // own and showing a line means scaling both. Anchored to the lower left corner, y is simply
    // the height above the bottom edge.
    auto line = [&](const char* bgName, const char* textName, float y) {
        GameObject* bg = canvas.createChild(bgName);
        rect(*bg, {200, 44}, bottom, {kInstructionX, y});
        bg->addComponent<engine::Image>();
        bg->transform().setLocalScale(engine::Vector3::zero());
        GameObject* text = canvas.createChild(textName);
        rect(*text, {200, 36}, bottom, {kInstructionX, y});
        text->addComponent<engine::Text>()->fontSize = 20;
        text->transform().setLocalScale(engine::Vector3::zero());
    };
    line("FooterInstruction_Bg", "FooterInstruction", kFooterY);
    // This line starts at the footer's x of 640 although its own marker is at 420, so a move to
    // the marker can be told from the starting place.
    line("FooterDisconnectionInstruction_Bg", "FooterDisconnectInstruction", 90);
    canvas.createChild("InstructionX")->transform().setLocalPosition({kInstructionX, 0, 0});
    canvas.createChild("DisconnectionInstructionX")->transform().setLocalPosition({kDisconnectionX, 0, 0});

    GameObject* timesUp = canvas.createChild("TimesUpInstruction");
    rect(*timesUp, {400, 120});
    timesUp->addComponent<engine::Animator>();
    timesUp->transform().setLocalScale(engine::Vector3::zero());
    GameObject* decider = canvas.createChild("BallDeciderInstruction");
    rect(*decider, {256, 64});
    // A name no message uses, so a test can tell a sprite that was set from the initial one.
    decider->addComponent<engine::Image>()->setSprite("placeholder");
    decider->addComponent<engine::Animator>();
    decider->transform().setLocalScale(engine::Vector3::zero());
}

game::TabrixController& MatchHudFixture::enterCash() {
    return *scene->createObject("TabrixController")->addComponent<game::TabrixController>();
}

GameObject* MatchHudFixture::find(const std::string& name) const {
    return scene->find(name);
}

// Index 0 is the local seat and any other value the opponent's. A missing seat throws, which the
// test framework reports as a failure instead of crashing on a null pointer.
game::User& MatchHudFixture::seat(int index) const {
    GameObject* g = find(index == 0 ? "User" : "Opponent");
    if (!g || !g->getComponent<game::User>()) throw std::runtime_error("no seat");
    return *g->getComponent<game::User>();
}

float MatchHudFixture::ring(int index) const {
    return find(index == 0 ? "User" : "Opponent")
        ->child(0)
        ->findChild("UserTimer")
        ->getComponent<engine::Image>()
        ->fillAmount();
}

// Only the exact full scale counts, so a message still growing or shrinking is not shown yet.
bool MatchHudFixture::shown(const std::string& name) const {
    return find(name)->transform().localScale() == engine::Vector3::one();
}

std::string MatchHudFixture::footerText() const {
    return find("FooterInstruction")->getComponent<engine::Text>()->text();
}

engine::RectTransform& MatchHudFixture::rectOf(const std::string& name) const {
    return *find(name)->getComponent<engine::RectTransform>();
}

engine::Animator& MatchHudFixture::animatorOf(const std::string& name) const {
    return *find(name)->getComponent<engine::Animator>();
}

// Reads and clears in one step: after one reset the first call gives true and a second call right
// behind it false.
bool MatchHudFixture::takeStickReset() {
    const bool was = power->IsTimeOutReceiveAndResetStick;
    power->IsTimeOutReceiveAndResetStick = false;
    return was;
}

bool MatchHudFixture::turnSoundPlaying() const {
    return find("AudioController")->getComponents<engine::AudioSource>().front()->isPlaying();
}

} // namespace hudtest
