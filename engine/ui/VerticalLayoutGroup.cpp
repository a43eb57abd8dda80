/*
 * Stacks child rectangles downwards and can size its own rectangle to fit them. layout places the
 * children one by one, while preferredHeight adds up the same children without moving them; both
 * get heights from childHeight and skip children that are inactive or have no RectTransform. A
 * nested group is measured by recursion through its own preferredHeight.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

float VerticalLayoutGroup::childHeight(RectTransform& rt) const {
    if (childControlHeight) {
        // Text is tried first, so an object with both a text and a nested layout takes the text's
        // height.
        if (auto* t = rt.gameObject().getComponent<Text>()) return t->preferredHeight();
        if (auto* l = rt.gameObject().getComponent<VerticalLayoutGroup>()) return l->preferredHeight();
    }
    return rt.height();
}

float VerticalLayoutGroup::preferredHeight() const {
    float h = paddingTop + paddingBottom;
    int n = 0;
    const GameObject& g = gameObject();
    for (std::size_t i = 0; i < g.childCount(); ++i) {
        GameObject* c = g.child(i);
        auto* rt = c->getComponent<RectTransform>();
        if (!rt || !c->activeSelf()) continue;
        h += childHeight(*rt);
        ++n;
    }
    // Spacing goes between children only: three children of height 20, spacing 5 and paddings of
    // 10 above and below give 20 + 60 + 10 = 90.
    if (n > 1) h += spacing * static_cast<float>(n - 1);
    return h;
}

void VerticalLayoutGroup::layout() {
    auto* self = gameObject().getComponent<RectTransform>();
    if (!self) return;
    if (fitHeight) self->setHeight(preferredHeight());
    const float available = self->width() - paddingLeft - paddingRight;
    float y = paddingTop;
    GameObject& g = gameObject();
    for (std::size_t i = 0; i < g.childCount(); ++i) {
        GameObject* c = g.child(i);
        auto* rt = c->getComponent<RectTransform>();
        if (!rt || !c->activeSelf()) continue;
        if (rt->anchorMin().x != 0 || rt->anchorMin().y != 1) rt->setAnchorMin({0, 1});
        if (rt->anchorMax().x != 0 || rt->anchorMax().y != 1) rt->setAnchorMax({0, 1});
        float h = childHeight(*rt);
        if (childControlHeight) rt->setHeight(h);
        float w = rt->width();
        if (childControlWidth) {
            // Without expansion a text gets its preferred width, and other children keep the width
            // they have.
            if (childForceExpandWidth)
                w = available;
            else if (auto* t = c->getComponent<Text>())
                w = t->preferredWidth();
            rt->setWidth(w);
        }
        // Shares out the width left over: with 200 available, a child 80 wide and a centre
        // alignment, x is paddingLeft + 60. Only the horizontal part of childAlignment is used.
        float x = paddingLeft + (available - w) * horizontalFactor(childAlignment);
        Vector2 piv = rt->pivot();
        // The position is that of the pivot, measured from the top-left anchor with y pointing up,
        // hence the minus sign. For x 10, y 30, a size of 80 by 20 and a centred pivot it is (50,
        // -40).
        rt->setAnchoredPosition({x + piv.x * w, -(y + (1 - piv.y) * h)});
        y += h + spacing;
    }
}

void VerticalLayoutGroup::deserialize(FieldReader& f) {
    paddingLeft = f.getFloat("paddingLeft", paddingLeft);
    paddingRight = f.getFloat("paddingRight", paddingRight);
    paddingTop = f.getFloat("paddingTop", paddingTop);
    paddingBottom = f.getFloat("paddingBottom", paddingBottom);
    spacing = f.getFloat("spacing", spacing);
    if (f.has("childAlignment") && !parseTextAnchor(f.getString("childAlignment"), childAlignment))
        f.fail("childAlignment", "unknown alignment \"" + f.getString("childAlignment") + "\"");
    childControlWidth = f.getBool("childControlWidth", childControlWidth);
    childControlHeight = f.getBool("childControlHeight", childControlHeight);
    childForceExpandWidth = f.getBool("childForceExpandWidth", childForceExpandWidth);
    fitHeight = f.getBool("fitHeight", fitHeight);
    if (f.has("enabled")) setEnabled(f.getBool("enabled", true));
}

} // namespace engine
