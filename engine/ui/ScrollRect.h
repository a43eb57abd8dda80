#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

/// A scroll view: dragging or the wheel moves `content` inside the viewport (this object's rectangle unless
/// `viewport` is set), clamped so the content never leaves it. Content is laid out from its top
/// (pivot y = 1) for vertical scrolling and from its left for horizontal scrolling.
/// While disabled it does not scroll and drags pass to the widgets above it.
class ScrollRect : public Behaviour, public PointerHandler {
  public:
    ~ScrollRect() override;

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = false;
    bool vertical = true;
    /// Content units moved per wheel notch.
    float scrollSensitivity = 40;

    /// 1 = top, 0 = bottom; 1 when the content fits.
    [[nodiscard]] float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);
    /// 0 = left, 1 = right; 0 when the content fits.
    [[nodiscard]] float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float h);
    /// Back to the top (and left).
    void scrollToTop();

    [[nodiscard]] bool handles(PointerEvent kind) const override;
    void onPointerEvent(PointerEvent kind, const PointerEventData& data) override;
    void deserialize(FieldReader& f) override;

  private:
    [[nodiscard]] RectTransform* view() const;
    [[nodiscard]] float overflowX() const;
    [[nodiscard]] float overflowY() const;
    void clampContent();
    Vector2 dragStartLocal_{};
    Vector2 contentStart_{};
    bool dragging_ = false;
};

} // namespace engine
