/*
 * Derives a rectangle from its anchors, pivot and size delta together with the parent's rectangle,
 * and converts between local, anchored, world and screen positions. Nothing derived is cached:
 * rect asks the parent for its rectangle, which asks its own parent, up to the first object
 * without one. Since only the local position is stored, a change to anchors, pivot or size has to
 * write new local positions wherever an anchored position should survive, and keepingChildren does
 * this for the rectangles below.
 */
#include "engine/ui/RectTransform.h"

#include "engine/assets/FieldReader.h"
#include "engine/input/Camera.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <utility>
#include <vector>

namespace engine {

namespace {
// Records each parent before its children. The walk stops at a child without a RectTransform,
// because rectangles below it measure from a zero rectangle and are not affected by changes up
// here.
void collectRects(const GameObject& g, std::vector<std::pair<RectTransform*, Vector3>>& out) {
    for (std::size_t i = 0; i < g.childCount(); ++i) {
        GameObject* c = g.child(i);
        if (auto* rt = c->getComponent<RectTransform>()) {
            out.emplace_back(rt, rt->anchoredPosition3D());
            collectRects(*c, out);
        }
    }
}
} // namespace

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->getComponent<RectTransform>() : nullptr;
}

// The anchors as points in the parent's local space, whose origin is the parent's pivot. For a
// parent 200 wide with pivot 0.5, x starts at -100, so an anchor of 0.25 lies at -50.
void RectTransform::anchorBox(Vector2& aMin, Vector2& aMax) const {
    // A rectangle with no rectangle above it measures from a point at its parent's origin.
    Rect pr = parentRect() ? parentRect()->rect() : Rect{};
    aMin = {pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
    aMax = {pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
}

Vector2 RectTransform::anchorReference() const {
    Vector2 aMin, aMax;
    anchorBox(aMin, aMax);
    // The pivot picks the point between the two anchors; when they coincide it has no influence.
    return {aMin.x + (aMax.x - aMin.x) * pivot_.x, aMin.y + (aMax.y - aMin.y) * pivot_.y};
}

Rect RectTransform::rect() const {
    Vector2 aMin, aMax;
    anchorBox(aMin, aMax);
    // Size is the span between the anchors plus sizeDelta. Anchors 0 and 1 in a parent 200 wide
    // with sizeDelta -20 give a width of 180, and with pivot 0.5 x is -90.
    Vector2 s{aMax.x - aMin.x + sizeDelta_.x, aMax.y - aMin.y + sizeDelta_.y};
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 lp = transform().localPosition();
    Vector2 ref = anchorReference();
    return {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::setAnchoredPosition(Vector2 p) {
    Vector3 lp = transform().localPosition();
    setAnchoredPosition3D({p.x, p.y, lp.z});
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, transform().localPosition().z};
}

void RectTransform::setAnchoredPosition3D(Vector3 p) {
    Vector2 ref = anchorReference();
    Vector3 target{ref.x + p.x, ref.y + p.y, p.z};
    Vector3 lp = transform().localPosition();
    if (target.x != lp.x || target.y != lp.y || target.z != lp.z) transform().setLocalPosition(target);
}

void RectTransform::keepingChildren(const std::function<void()>& change) {
    // The positions must be saved before the change, since they are computed from the rectangles
    // it alters.
    std::vector<std::pair<RectTransform*, Vector3>> saved;
    collectRects(gameObject(), saved);
    change();
    // Parents come before their children in `saved`, so each child sees its parent's final rectangle.
    for (auto& [rt, ap] : saved)
        rt->setAnchoredPosition3D(ap);
}

void RectTransform::setAnchorMin(Vector2 a) {
    keepingChildren([&] {
        // Read under the old anchors and written back under the new ones, so the anchored position
        // stays and the local position moves.
        Vector3 ap = anchoredPosition3D();
        anchorMin_ = a;
        setAnchoredPosition3D(ap);
    });
}

void RectTransform::setAnchorMax(Vector2 a) {
    keepingChildren([&] {
        Vector3 ap = anchoredPosition3D();
        anchorMax_ = a;
        setAnchoredPosition3D(ap);
    });
}

void RectTransform::setPivot(Vector2 p) {
    keepingChildren([&] {
        Vector3 ap = anchoredPosition3D();
        pivot_ = p;
        setAnchoredPosition3D(ap);
    });
}

void RectTransform::setSizeDelta(Vector2 s) {
    if (s.x == sizeDelta_.x && s.y == sizeDelta_.y) return;
    // This object's own position needs no restoring, as its anchor reference does not depend on
    // sizeDelta; only the rectangles below do.
    keepingChildren([&] { sizeDelta_ = s; });
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 aMin, aMax;
    anchorBox(aMin, aMax);
    Vector2 sd = sizeDelta_;
    if (axis == Axis::Horizontal)
        sd.x = size - (aMax.x - aMin.x);
    else
        sd.y = size - (aMax.y - aMin.y);
    setSizeDelta(sd);
}

void RectTransform::setSize(Vector2 s) {
    Vector2 aMin, aMax;
    anchorBox(aMin, aMax);
    setSizeDelta({s.x - (aMax.x - aMin.x), s.y - (aMax.y - aMin.y)});
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    return {t.transformPoint({r.xMin(), r.yMin(), 0}), t.transformPoint({r.xMin(), r.yMax(), 0}),
            t.transformPoint({r.xMax(), r.yMax(), 0}), t.transformPoint({r.xMax(), r.yMin(), 0})};
}

bool RectTransform::screenPointToLocalPoint(Vector2 screen, const Camera* cam, Vector2& local) const {
    Vector3 origin, dir;
    if (cam) {
        cam->screenPointToRay(screen, origin, dir);
    } else {
        // On an overlay canvas the ray runs straight along z from far in front, so x and y stay
        // the screen pixels.
        origin = {screen.x, screen.y, -1e6f};
        dir = {0, 0, 1};
    }
    const Transform& t = transform();
    Vector3 normal = t.rotation().forward();
    float denom = Vector3::dot(dir, normal);
    // A ray almost parallel to the plane has no usable crossing, and the division below would blow
    // up. `local` is left untouched then.
    if (std::fabs(denom) < 1e-6f) return false;
    float dist = Vector3::dot(t.position() - origin, normal) / denom;
    Vector3 onPlane = origin + dir * dist;
    Vector3 lp = t.inverseTransformPoint(onPlane);
    local = {lp.x, lp.y};
    return true;
}

bool RectTransform::containsScreenPoint(Vector2 screen, const Camera* cam) const {
    Vector3 s = transform().lossyScale();
    // A rectangle scaled to zero has no area to hit, and its transform cannot be inverted for the
    // test below.
    if (s.x == 0 || s.y == 0) return false;
    Vector2 local;
    return screenPointToLocalPoint(screen, cam, local) && rect().contains(local);
}

Vector2 RectTransform::worldToScreenPoint(const Camera* cam, Vector3 world) {
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->worldToScreenPoint(world);
    return {s.x, s.y};
}

void RectTransform::deserialize(FieldReader& f) {
    // Anchors, pivot and size are written directly, without preserving children, and must precede
    // anchoredPosition, whose setter measures from them. Three numbers there also set z; two keep
    // the current z.
    anchorMin_ = f.getVector2("anchorMin", anchorMin_);
    anchorMax_ = f.getVector2("anchorMax", anchorMax_);
    pivot_ = f.getVector2("pivot", pivot_);
    sizeDelta_ = f.getVector2("sizeDelta", sizeDelta_);
    // Anchored positions are measured in the parent's rectangle, which the loader has read already
    // (parents come before their children).
    if (f.has("anchoredPosition")) {
        const auto& v = f.raw()["anchoredPosition"];
        if (v.is_array() && v.size() == 3)
            setAnchoredPosition3D(f.getVector3("anchoredPosition", {}));
        else
            setAnchoredPosition(f.getVector2("anchoredPosition", {}));
    }
}

} // namespace engine
