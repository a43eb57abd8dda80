/*
 * Flips a stored on/off state on click, shows or hides the graphic to match, and then tells the
 * listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/FieldReader.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::setIsOnWithoutNotify(bool on) {
    on_ = on;
    refreshGraphic();
}

void Toggle::setIsOn(bool on) {
    if (on == on_) return;
    // State and graphic change before the event, so a listener already sees the new state.
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(on_);
}

void Toggle::refreshGraphic() {
    if (graphic) graphic->setEnabled(on_);
}

bool Toggle::handles(PointerEvent kind) const {
    return kind == PointerEvent::Click || Selectable::handles(kind);
}

void Toggle::onPointerEvent(PointerEvent kind, const PointerEventData& data) {
    if (kind == PointerEvent::Click) {
        if (isInteractable()) setIsOn(!on_);
    } else {
        Selectable::onPointerEvent(kind, data);
    }
}

void Toggle::deserialize(FieldReader& f) {
    readSelectable(f);
    // Set without raising the event or touching the graphic; start brings the graphic into line.
    on_ = f.getBool("isOn", on_);
    f.ref<Graphic>("graphic", graphic);
    onValueChanged.read(f, "onValueChanged");
}

} // namespace engine
