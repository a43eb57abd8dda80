/*
 * Keeps a number inside a range and lets the pointer set it. A press or drag runs from screen
 * point to local point, then to a 0..1 fraction along the chosen direction, and through
 * setNormalizedValue into setValue, which clamps, stores and raises the event. Loading and
 * setValueWithoutNotify use the same clamp but raise nothing.
 */
#include "engine/ui/Slider.h"

#include "engine/assets/FieldReader.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

float Slider::clampValue(float v) const {
    // NaN never equals itself, so a stored NaN would get past the equality test in setValue on
    // every call.
    if (std::isnan(v)) v = min_;
    // The ends may be given in reverse: min 10 and max 0 still clamp to 0..10.
    float lo = std::fmin(min_, max_), hi = std::fmax(min_, max_);
    v = mathf::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setRange(float minValue, float maxValue) {
    min_ = minValue;
    max_ = maxValue;
    // Fits the current value to the new range, which can raise the event: 8 becomes 5 when the
    // range shrinks to 0..5.
    setValue(value_);
}

void Slider::setValue(float v) {
    float c = clampValue(v);
    if (c == value_) return;
    value_ = c;
    onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
}

float Slider::normalizedValue() const {
    return mathf::inverseLerp(min_, max_, value_);
}

void Slider::setNormalizedValue(float t) {
    setValue(min_ + (max_ - min_) * mathf::clamp01(t));
}

void Slider::setValueFromScreenPoint(Vector2 screen) {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    Canvas* canvas = Canvas::of(gameObject());
    Vector2 local;
    if (!rt->screenPointToLocalPoint(screen, canvas ? canvas->eventCamera() : nullptr, local)) return;
    Rect r = rt->rect();
    float t = 0;
    switch (direction) {
    case Direction::LeftToRight:
        // The rectangle's left edge need not be at 0, so it is subtracted first. With x -50 and
        // width 200, a local x of 0 gives 0.25, or 0.75 from right to left. An empty rectangle
        // gives 0 in each direction.
        t = r.width > 0 ? (local.x - r.x) / r.width : 0;
        break;
    case Direction::RightToLeft:
        t = r.width > 0 ? 1 - (local.x - r.x) / r.width : 0;
        break;
    case Direction::BottomToTop:
        t = r.height > 0 ? (local.y - r.y) / r.height : 0;
        break;
    case Direction::TopToBottom:
        t = r.height > 0 ? 1 - (local.y - r.y) / r.height : 0;
        break;
    }
    setNormalizedValue(t);
}

bool Slider::handles(PointerEvent kind) const {
    return kind == PointerEvent::BeginDrag || kind == PointerEvent::Drag || kind == PointerEvent::EndDrag ||
           Selectable::handles(kind);
}

void Slider::onPointerEvent(PointerEvent kind, const PointerEventData& data) {
    // The base runs first, so on a press the widget is already pressed and selected when value
    // listeners run.
    Selectable::onPointerEvent(kind, data);
    if (!isInteractable()) return;
    if (kind == PointerEvent::Down || kind == PointerEvent::Drag) setValueFromScreenPoint(data.position);
}

void Slider::deserialize(FieldReader& f) {
    readSelectable(f);
    wholeNumbers = f.getBool("wholeNumbers", wholeNumbers);
    min_ = f.getFloat("minValue", min_);
    max_ = f.getFloat("maxValue", max_);
    // Needs wholeNumbers, min_ and max_ already read, because the clamp uses all three.
    value_ = clampValue(f.getFloat("value", value_));
    std::string d = f.getString("direction", "LeftToRight");
    if (d == "LeftToRight")
        direction = Direction::LeftToRight;
    else if (d == "RightToLeft")
        direction = Direction::RightToLeft;
    else if (d == "BottomToTop")
        direction = Direction::BottomToTop;
    else if (d == "TopToBottom")
        direction = Direction::TopToBottom;
    else
        f.fail("direction", "unknown slider direction \"" + d + "\"");
    onValueChanged.read(f, "onValueChanged");
}

} // namespace engine
