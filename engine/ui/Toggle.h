#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

/// An on/off switch: a click flips it. `graphic` (the check mark) shows only while it is on.
class Toggle : public Selectable {
  public:
    Graphic* graphic = nullptr;
    UiEvent<bool> onValueChanged;

    [[nodiscard]] bool isOn() const { return on_; }
    /// Raises onValueChanged when the state changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    [[nodiscard]] bool handles(PointerEvent kind) const override;
    void onPointerEvent(PointerEvent kind, const PointerEventData& data) override;
    void deserialize(FieldReader& f) override;
    void start() override { refreshGraphic(); }

  private:
    void refreshGraphic();
    bool on_ = false;
};

} // namespace engine
