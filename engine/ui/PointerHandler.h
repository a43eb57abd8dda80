#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by the widgets that react to the pointer. The event system sends each event to the
/// first object, from the hit upwards, holding an active component that handles that kind.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    /// Whether this widget takes events of this kind (it then stops the search up the hierarchy).
    [[nodiscard]] virtual bool handles(PointerEvent kind) const = 0;
    virtual void onPointerEvent(PointerEvent kind, const PointerEventData& data) = 0;
    /// Dragging starts at the first movement instead of after the drag threshold.
    [[nodiscard]] virtual bool dragsAtOnce() const { return false; }

  protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
    PointerHandler& operator=(const PointerHandler&) = default;
};

} // namespace engine
