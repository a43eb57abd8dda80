#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

/// Stacks the active children from the top of this rectangle down, after every frame's updates, so
/// that a sequence waiting for the end of the frame sees the settled layout. Children are anchored to
/// the top-left corner. A child's height is its text's preferred height (or a nested layout's) when
/// the layout controls heights, else its own; widths fill the space between the paddings when the
/// layout controls and expands them.
class VerticalLayoutGroup : public Behaviour {
  public:
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    /// Resize this rectangle's height to the content (what a content size fitter does).
    bool fitHeight = false;

    /// Lays the children out now.
    void layout();
    /// Paddings plus the children's heights and the spacing between them.
    [[nodiscard]] float preferredHeight() const;

    void lateUpdate() override { layout(); }
    void deserialize(FieldReader& f) override;

  private:
    [[nodiscard]] float childHeight(RectTransform& rt) const;
};

} // namespace engine
