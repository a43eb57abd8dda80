#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A value between minValue and maxValue, set by pressing and dragging along the slider's rectangle.
/// Pointer down and up are reported by an EventTrigger on the same object.
class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    [[nodiscard]] float minValue() const { return min_; }
    [[nodiscard]] float maxValue() const { return max_; }
    void setRange(float minValue, float maxValue);
    [[nodiscard]] float value() const { return value_; }
    /// Clamps to the range (rounds for whole numbers); raises onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// The value as 0..1 of the range.
    [[nodiscard]] float normalizedValue() const;
    void setNormalizedValue(float t);

    /// Sets the value from a screen point along the slider's rectangle.
    void setValueFromScreenPoint(Vector2 screen);

    [[nodiscard]] bool handles(PointerEvent kind) const override;
    void onPointerEvent(PointerEvent kind, const PointerEventData& data) override;
    [[nodiscard]] bool dragsAtOnce() const override { return true; }
    void deserialize(FieldReader& f) override;

  private:
    [[nodiscard]] float clampValue(float v) const;
    float min_ = 0, max_ = 1, value_ = 0;
};

} // namespace engine
