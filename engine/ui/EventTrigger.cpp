/*
 * Forwards pointer events that reach an object to bound calls, with a separate UiEvent for each
 * kind it accepts. The event system asks handles() first and then delivers through
 * onPointerEvent(); deserialize() fills in the bindings.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/ui/EventSystem.h"

namespace engine {

EventTrigger::~EventTrigger() {
    // The event system holds raw pointers to this object as hit, press, drag or hover target; they
    // must go before the object does.
    if (auto* es = EventSystem::current()) es->forget(&gameObject());
}

bool EventTrigger::handles(PointerEvent kind) const {
    // Refused kinds climb on to an ancestor, such as a scroll view. The others are claimed even
    // with no call bound, so a trigger on a child takes drags ahead of its parents.
    return kind != PointerEvent::Select && kind != PointerEvent::Scroll;
}

void EventTrigger::onPointerEvent(PointerEvent kind, const PointerEventData&) {
    switch (kind) {
    case PointerEvent::Down:
        pointerDown.invoke();
        break;
    case PointerEvent::Up:
        pointerUp.invoke();
        break;
    case PointerEvent::Click:
        pointerClick.invoke();
        break;
    case PointerEvent::Enter:
        pointerEnter.invoke();
        break;
    case PointerEvent::Exit:
        pointerExit.invoke();
        break;
    case PointerEvent::BeginDrag:
        beginDrag.invoke();
        break;
    case PointerEvent::Drag:
        drag.invoke();
        break;
    case PointerEvent::EndDrag:
        endDrag.invoke();
        break;
    case PointerEvent::Select:
    case PointerEvent::Scroll:
        break;
    }
}

void EventTrigger::deserialize(FieldReader& f) {
    pointerDown.read(f, "pointerDown");
    pointerUp.read(f, "pointerUp");
    pointerClick.read(f, "pointerClick");
    pointerEnter.read(f, "pointerEnter");
    pointerExit.read(f, "pointerExit");
    beginDrag.read(f, "beginDrag");
    drag.read(f, "drag");
    endDrag.read(f, "endDrag");
    if (f.has("enabled")) setEnabled(f.getBool("enabled", true));
}

} // namespace engine
