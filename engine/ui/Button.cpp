/*
 * Raises onClick for a pointer click or a call to click(), in both cases only while the button is
 * interactable, and leaves other pointer events to Selectable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::click() {
    if (isInteractable()) onClick.invoke();
}

bool Button::handles(PointerEvent kind) const {
    return kind == PointerEvent::Click || Selectable::handles(kind);
}

void Button::onPointerEvent(PointerEvent kind, const PointerEventData& data) {
    if (kind == PointerEvent::Click)
        click();
    else
        Selectable::onPointerEvent(kind, data);
}

void Button::deserialize(FieldReader& f) {
    readSelectable(f);
    onClick.read(f, "onClick");
}

} // namespace engine
