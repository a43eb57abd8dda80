/*
 * Scrolls a content rectangle behind a view by moving its anchored position, either from wheel and
 * drag events or through normalized positions. The range on each axis is the overflow, the amount
 * by which the content exceeds the view. Vertical offsets run from 0 at the top to +overflow,
 * horizontal ones from 0 at the left to -overflow. Pointer input ends in clampContent, which holds
 * the enabled axes to these ranges.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/assets/FieldReader.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

ScrollRect::~ScrollRect() {
    if (auto* es = EventSystem::current()) es->forget(&gameObject());
}

RectTransform* ScrollRect::view() const {
    return viewport ? viewport : gameObject().getComponent<RectTransform>();
}

float ScrollRect::overflowY() const {
    RectTransform* v = view();
    // Zero when the content fits or a rectangle is missing, so callers get an empty scroll range
    // instead of a negative one.
    return content && v ? std::max(0.0f, content->height() - v->height()) : 0.0f;
}

float ScrollRect::overflowX() const {
    RectTransform* v = view();
    return content && v ? std::max(0.0f, content->width() - v->width()) : 0.0f;
}

float ScrollRect::verticalNormalizedPosition() const {
    float o = overflowY();
    if (!content || o <= 0) return 1;
    // 1 is the top and 0 the bottom: content 500 high in a view of 300 overflows by 200, so y = 50
    // gives 1 - 0.25 = 0.75. Content that fits counts as being at the top, which also avoids
    // dividing by zero.
    return 1 - mathf::clamp01(content->anchoredPosition().y / o);
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
    if (!content) return;
    Vector2 ap = content->anchoredPosition();
    content->setAnchoredPosition({ap.x, (1 - mathf::clamp01(v)) * overflowY()});
}

float ScrollRect::horizontalNormalizedPosition() const {
    float o = overflowX();
    if (!content || o <= 0) return 0;
    // Negated because the content moves left, to negative x, to show what lies further right.
    return mathf::clamp01(-content->anchoredPosition().x / o);
}

void ScrollRect::setHorizontalNormalizedPosition(float h) {
    if (!content) return;
    Vector2 ap = content->anchoredPosition();
    content->setAnchoredPosition({-mathf::clamp01(h) * overflowX(), ap.y});
}

void ScrollRect::scrollToTop() {
    if (!content) return;
    content->setAnchoredPosition({horizontal ? 0.0f : content->anchoredPosition().x, 0});
}

// Needs a content rectangle; onPointerEvent has checked for one before calling. An axis that is
// switched off keeps its position even outside the range.
void ScrollRect::clampContent() {
    Vector2 ap = content->anchoredPosition();
    if (vertical) ap.y = mathf::clamp(ap.y, 0, overflowY());
    if (horizontal) ap.x = mathf::clamp(ap.x, -overflowX(), 0);
    content->setAnchoredPosition(ap);
}

bool ScrollRect::handles(PointerEvent kind) const {
    return kind == PointerEvent::BeginDrag || kind == PointerEvent::Drag || kind == PointerEvent::EndDrag ||
           kind == PointerEvent::Scroll;
}

void ScrollRect::onPointerEvent(PointerEvent kind, const PointerEventData& data) {
    RectTransform* v = view();
    if (!content || !v) return;
    if (kind == PointerEvent::Scroll) {
        // Wheel away from the player (y > 0) shows what lies above; to the right, what lies right.
        Vector2 ap = content->anchoredPosition();
        // With sensitivity 20, one notch up takes y from 50 to 30, closer to the top.
        if (vertical) ap.y -= data.scrollDelta.y * scrollSensitivity;
        if (horizontal) ap.x -= data.scrollDelta.x * scrollSensitivity;
        content->setAnchoredPosition(ap);
        clampContent();
        return;
    }
    Canvas* canvas = Canvas::of(gameObject());
    const Camera* cam = canvas ? canvas->eventCamera() : nullptr;
    Vector2 local;
    // Measured in the view, which stays still; in the content's own space the point would shift
    // with every move the drag makes.
    if (!v->screenPointToLocalPoint(data.position, cam, local)) return;
    if (kind == PointerEvent::BeginDrag) {
        dragging_ = true;
        dragStartLocal_ = local;
        contentStart_ = content->anchoredPosition();
    } else if (kind == PointerEvent::Drag && dragging_) {
        Vector2 ap = content->anchoredPosition();
        // Taken from the start of the drag rather than from the last event, so after pulling past
        // an end the content moves again only once the pointer is back in range.
        Vector2 moved = local - dragStartLocal_;
        if (horizontal) ap.x = contentStart_.x + moved.x;
        if (vertical) ap.y = contentStart_.y + moved.y;
        content->setAnchoredPosition(ap);
        clampContent();
    } else if (kind == PointerEvent::EndDrag) {
        dragging_ = false;
    }
}

void ScrollRect::deserialize(FieldReader& f) {
    f.ref<RectTransform>("content", content);
    f.ref<RectTransform>("viewport", viewport);
    horizontal = f.getBool("horizontal", horizontal);
    vertical = f.getBool("vertical", vertical);
    scrollSensitivity = f.getFloat("scrollSensitivity", scrollSensitivity);
    if (f.has("enabled")) setEnabled(f.getBool("enabled", true));
}

} // namespace engine
