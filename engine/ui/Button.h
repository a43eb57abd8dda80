#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A push button: a press and a release on the same button, while interactable, raise onClick.
class Button : public Selectable {
  public:
    /// Usually bound to a screen operation with the button's name as argument (`OnClickBtn("more")`).
    UiEvent<> onClick;

    /// Clicks from code (keyboard, tools); honours `interactable`.
    void click();

    [[nodiscard]] bool handles(PointerEvent kind) const override;
    void onPointerEvent(PointerEvent kind, const PointerEventData& data) override;
    void deserialize(FieldReader& f) override;
};

} // namespace engine
