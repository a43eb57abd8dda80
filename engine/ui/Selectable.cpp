/*
 * Turns pointer events and the interactable flag into a pressed state, an override sprite and the
 * event system's selection. Changes to interactable_ and pressed_ are followed by refreshSprite,
 * which works out the picture from both flags. Derived widgets pass pointer events to
 * onPointerEvent and load the shared fields through readSelectable.
 */
#include "engine/ui/Selectable.h"

#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine {

Selectable::~Selectable() {
    if (auto* es = EventSystem::current()) es->forget(this);
}

Image* Selectable::target() const {
    return targetGraphic ? targetGraphic : gameObject().getComponent<Image>();
}

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) pressed_ = false;
    if (!on)
        if (auto* es = EventSystem::current(); es && es->selected() == this) es->setSelected(nullptr);
    refreshSprite();
}

void Selectable::refreshSprite() {
    Image* img = target();
    if (!img) return;
    // Not interactable wins over pressed, and a state without a sprite name falls through to the
    // next test. The override is cleared only when a swap sprite is named, so a widget with
    // neither name leaves the image's override alone.
    if (!interactable_ && !disabledSpriteName.empty())
        img->setOverrideSprite(disabledSpriteName);
    else if (pressed_ && !pressedSpriteName.empty())
        img->setOverrideSprite(pressedSpriteName);
    else if (!pressedSpriteName.empty() || !disabledSpriteName.empty())
        img->setOverrideSprite({});
}

void Selectable::select() {
    if (auto* es = EventSystem::current()) es->setSelected(this);
}

bool Selectable::handles(PointerEvent kind) const {
    return kind == PointerEvent::Down || kind == PointerEvent::Up || kind == PointerEvent::Enter ||
           kind == PointerEvent::Exit || kind == PointerEvent::Select;
}

void Selectable::onPointerEvent(PointerEvent kind, const PointerEventData&) {
    if (kind == PointerEvent::Down && isInteractable()) {
        pressed_ = true;
        select();
        refreshSprite();
    } else if (kind == PointerEvent::Up && pressed_) {
        // Up depends on pressed_ alone, so an Up without an accepted Down changes nothing.
        pressed_ = false;
        refreshSprite();
    }
}

void Selectable::awake() {
    refreshSprite();
}

void Selectable::onDisable() {
    // A disabled widget may not get the matching Up, so the press ends here.
    pressed_ = false;
    refreshSprite();
    if (auto* es = EventSystem::current(); es && es->selected() == this) es->setSelected(nullptr);
}

void Selectable::readSelectable(FieldReader& f) {
    // Written directly, without the sprite refresh that setInteractable does; awake does one.
    interactable_ = f.getBool("interactable", interactable_);
    f.ref<Image>("targetGraphic", targetGraphic);
    pressedSpriteName = f.getString("pressedSprite", pressedSpriteName);
    disabledSpriteName = f.getString("disabledSprite", disabledSpriteName);
    if (f.has("enabled")) setEnabled(f.getBool("enabled", true));
}

void Selectable::deserialize(FieldReader& f) {
    readSelectable(f);
}

} // namespace engine
