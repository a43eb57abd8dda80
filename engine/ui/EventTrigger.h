#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// Bound calls for raw pointer events on a UI element (the power stick, hover states).
class EventTrigger : public Behaviour, public PointerHandler {
  public:
    ~EventTrigger() override;

    UiEvent<> pointerDown, pointerUp, pointerClick, pointerEnter, pointerExit;
    UiEvent<> beginDrag, drag, endDrag;

    [[nodiscard]] bool handles(PointerEvent kind) const override;
    void onPointerEvent(PointerEvent kind, const PointerEventData& data) override;
    void deserialize(FieldReader& f) override;
};

} // namespace engine
