#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

#include <array>
#include <functional>

namespace engine {

class Camera;

/// The rectangle of a UI element, beside its Transform. The Transform's local position stays the
/// truth; the anchored position is that position seen from the anchor point in the parent's rectangle.
/// Changing a rectangle's size, anchors or pivot keeps the anchored positions of the rectangles below it.
class RectTransform : public Component {
  public:
    enum class Axis { Horizontal, Vertical };

    [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
    [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
    [[nodiscard]] Vector2 pivot() const { return pivot_; }
    [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vector2 a);
    void setAnchorMax(Vector2 a);
    void setPivot(Vector2 p);
    void setSizeDelta(Vector2 s);

    [[nodiscard]] Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 p);
    [[nodiscard]] Vector3 anchoredPosition3D() const;
    void setAnchoredPosition3D(Vector3 p);

    /// The rectangle in its own local space, relative to the pivot.
    [[nodiscard]] Rect rect() const;
    [[nodiscard]] float width() const { return rect().width; }
    [[nodiscard]] float height() const { return rect().height; }
    /// Sets the size along one axis under the current anchors; the other axis and the anchored position stay.
    void setSizeWithCurrentAnchors(Axis axis, float size);
    void setWidth(float w) { setSizeWithCurrentAnchors(Axis::Horizontal, w); }
    void setHeight(float h) { setSizeWithCurrentAnchors(Axis::Vertical, h); }
    void setSize(Vector2 s);

    /// World corners: bottom-left, top-left, top-right, bottom-right.
    [[nodiscard]] std::array<Vector3, 4> worldCorners() const;
    /// Screen point -> point in this rectangle's local space. `cam` is the canvas's event camera;
    /// null for overlay canvases, whose world space is screen pixels. False when the view ray misses
    /// the rectangle's plane.
    bool screenPointToLocalPoint(Vector2 screen, const Camera* cam, Vector2& local) const;
    /// Whether the screen point lies inside this rectangle.
    [[nodiscard]] bool containsScreenPoint(Vector2 screen, const Camera* cam) const;
    /// World point -> screen pixels through `cam` (null: overlay, world is screen).
    [[nodiscard]] static Vector2 worldToScreenPoint(const Camera* cam, Vector3 world);

    /// The RectTransform of the parent object, or null.
    [[nodiscard]] RectTransform* parentRect() const;

    void deserialize(FieldReader& f) override;

  private:
    void anchorBox(Vector2& aMin, Vector2& aMax) const;
    [[nodiscard]] Vector2 anchorReference() const;
    /// Runs `change` and then restores the anchored positions of every rectangle below this one.
    void keepingChildren(const std::function<void()>& change);

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

} // namespace engine
