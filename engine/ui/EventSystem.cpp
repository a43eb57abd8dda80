/*
 * Turns each frame's pointer, wheel and keyboard input into events for the components of scene
 * objects. Control enters at process(), which the constructor hands to the application as a
 * callback: a press hit-tests the canvases and fixes the press and drag targets, later frames move
 * hover and drag, and release() ends the gesture. Handlers run in the middle of these steps and
 * may destroy objects, so targets are held in members that forget() clears, and they are tested
 * again after a send.
 */
#include "engine/ui/EventSystem.h"

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace engine {

namespace {
EventSystem* g_current = nullptr;

// Tests the object's own local scale only, so callers must walk the hierarchy to catch a flattened
// ancestor. Negative (mirrored) scales pass.
bool zeroScale(const GameObject& g) {
    Vector3 s = g.transform().localScale();
    return s.x == 0 || s.y == 0;
}

bool handlesKind(Component* c, PointerEvent kind) {
    // PointerHandler is a separate base from Behaviour, so both casts must succeed. A disabled
    // component handles nothing, which lets the event go on to an ancestor.
    auto* h = dynamic_cast<PointerHandler*>(c);
    auto* b = dynamic_cast<Behaviour*>(c);
    return h && b && b->isActiveAndEnabled() && h->handles(kind);
}

bool hasHandler(const GameObject& g, PointerEvent kind) {
    for (auto& c : g.components())
        if (handlesKind(c.get(), kind)) return true;
    return false;
}

// The search includes `from` itself; a null `from` (nothing hit) gives null.
GameObject* handlerFor(GameObject* from, PointerEvent kind) {
    for (GameObject* g = from; g; g = g->parent())
        if (!g->isDestroyed() && hasHandler(*g, kind)) return g;
    return nullptr;
}

bool dragsAtOnce(const GameObject& g) {
    for (auto& c : g.components())
        if (handlesKind(c.get(), PointerEvent::Drag) && dynamic_cast<PointerHandler*>(c.get())->dragsAtOnce())
            return true;
    return false;
}

struct CanvasEntry {
    Canvas* canvas;
    int rank;
    int order;
    std::size_t index;
};

void collectCanvases(GameObject& g, std::vector<CanvasEntry>& out) {
    if (!g.activeInHierarchy() || g.isDestroyed()) return;
    if (auto* c = g.getComponent<Canvas>()) {
        // Returning here, rather than descending, makes a disabled canvas hide its nested canvases
        // too.
        if (!c->isActiveAndEnabled()) return;
        // Input is handled before the frame's updates, so the rectangle is fitted here before its
        // scale and its hits are tested.
        c->updateRootRect();
        if (zeroScale(g)) return;
        // isOverlay() is asked first because a camera canvas without a camera counts as an overlay
        // and must get rank 0, not 1.
        int rank = c->isOverlay() ? 0 : c->renderMode == Canvas::RenderMode::ScreenSpaceCamera ? 1 : 2;
        out.push_back({c, rank, c->sortingOrder, out.size()});
        return; // nested canvases are part of this one
    }
    if (zeroScale(g)) return;
    for (std::size_t i = 0; i < g.childCount(); ++i)
        collectCanvases(*g.child(i), out);
}

/// Topmost raycast target in a subtree: the last one in hierarchy order, so children (last first)
/// are tried before the object itself.
GameObject* topmostIn(GameObject& g, Vector2 screen, const Camera* cam, bool isRoot) {
    if (!g.activeInHierarchy() || g.isDestroyed()) return nullptr;
    // The canvas's own scale was already tested in collectCanvases(), so the root skips this test.
    if (!isRoot && zeroScale(g)) return nullptr;
    // Counts down without the unsigned index wrapping: three children are tried as 2, 1, 0, and
    // with none the body never runs.
    for (std::size_t i = g.childCount(); i-- > 0;)
        if (GameObject* hit = topmostIn(*g.child(i), screen, cam, false)) return hit;
    // An object without a rectangle can't be hit itself, but its children have had their turn by
    // now.
    auto* rt = g.getComponent<RectTransform>();
    if (!rt) return nullptr;
    for (auto& c : g.components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get()))
            if (gr->raycastTarget && gr->isActiveAndEnabled() && rt->containsScreenPoint(screen, cam))
                return &g;
    return nullptr;
}
/// Whether `g` and everything above it is active and not scaled to zero.
bool shownInHierarchy(const GameObject& g) {
    // activeInHierarchy() already covers the ancestors, while scale is local and needs the walk
    // below.
    if (!g.activeInHierarchy() || g.isDestroyed()) return false;
    for (const GameObject* p = &g; p; p = p->parent())
        if (zeroScale(*p)) return false;
    return true;
}

void collectFields(GameObject& g, std::vector<InputField*>& out) {
    // Adds a parent before its children and siblings in order, which makes this list the Tab
    // order.
    if (!g.activeInHierarchy() || g.isDestroyed() || zeroScale(g)) return;
    if (auto* f = g.getComponent<InputField>(); f && f->isInteractable()) out.push_back(f);
    for (std::size_t i = 0; i < g.childCount(); ++i)
        collectFields(*g.child(i), out);
}
} // namespace

// The callback captures `this`, so the destructor has to remove it. The earlier current system is
// restored there, so systems with overlapping lifetimes must end in reverse order of creation.
EventSystem::EventSystem(Application& app) : app_(app), previous_(g_current) {
    g_current = this;
    app_.setUiPointerHandler([this](Input& in) { return process(in); });
}

EventSystem::~EventSystem() {
    app_.setUiPointerHandler({});
    g_current = previous_;
}

std::vector<GameObject*> EventSystem::rootObjects() const {
    std::vector<GameObject*> out;
    SceneManager& sm = app_.scenes();
    // The persistent scene comes first, so its canvases get lower indices and lose ties in
    // raycast() to those of the active scene. There may be no active scene, hence the null test.
    Scene* scenes[] = {&sm.persistentScene(), sm.activeScene()};
    for (Scene* s : scenes)
        if (s)
            for (std::size_t i = 0; i < s->rootCount(); ++i)
                out.push_back(s->root(i));
    return out;
}

EventSystem* EventSystem::current() {
    return g_current;
}

EventSystem::Hit EventSystem::raycast(Vector2 screen) const {
    std::vector<CanvasEntry> canvases;
    for (GameObject* root : rootObjects())
        collectCanvases(*root, canvases);
    // Puts the frontmost canvas first. Overlays with orders 0 and 5 and a camera canvas with order
    // 9 sort as overlay 5, overlay 0, camera 9, since rank outweighs order. Indices are unique, so
    // no two entries tie.
    std::sort(canvases.begin(), canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.order != b.order) return a.order > b.order;
        return a.index > b.index; // later canvases draw over earlier ones
    });
    for (auto& e : canvases)
        if (GameObject* g = topmostIn(e.canvas->gameObject(), screen, e.canvas->eventCamera(), true))
            return {g, e.canvas};
    return {};
}

bool EventSystem::isPointerOverUi() const {
    return raycast(app_.input().pointerPosition()).object != nullptr;
}

void EventSystem::setSelected(Selectable* s) {
    if (s == selected_) return;
    Selectable* old = selected_;
    // Set before the callbacks run: if onDeselect() selects something else, or the new widget is
    // forgotten meanwhile, `selected_` no longer equals `s` and onSelect() is skipped.
    selected_ = s;
    if (old) old->onDeselect();
    if (s && selected_ == s) s->onSelect();
}

void EventSystem::forget(GameObject* g) {
    if (!g) return;
    // Tells a send() in progress that its copied component pointers may be stale.
    ++forgotten_;
    if (hit_ == g) hit_ = nullptr;
    if (press_ == g) press_ = nullptr;
    if (drag_ == g) {
        drag_ = nullptr;
        dragging_ = false;
    }
    std::erase(hovered_, g);
    std::erase(pending_, g);
}

void EventSystem::forget(Selectable* s) {
    // The dying widget gets no onDeselect(). `s` must not be null, as it is dereferenced next.
    if (selected_ == s) selected_ = nullptr;
    forget(&s->gameObject());
}

PointerEventData EventSystem::eventData(Vector2 pos, Vector2 delta) const {
    PointerEventData d;
    d.position = pos;
    d.delta = delta;
    d.pressPosition = pressPosition_;
    d.hit = hit_;
    d.camera = hitCamera_;
    return d;
}

void EventSystem::send(GameObject* target, PointerEvent kind, const PointerEventData& d) {
    if (!target || target->isDestroyed()) return;
    std::vector<Component*> comps;
    // Works on a copy, because a handler may add or remove components while the event is
    // delivered.
    for (auto& c : target->components())
        comps.push_back(c.get());
    const std::uint64_t mark = forgotten_;
    for (Component* c : comps) {
        // A handler may have destroyed widgets at once (a scene replaced on the spot): stop here.
        if (forgotten_ != mark) return;
        // Asked again just before each call, so a component disabled by an earlier handler is
        // passed over.
        if (handlesKind(c, kind)) dynamic_cast<PointerHandler*>(c)->onPointerEvent(kind, d);
    }
}

void EventSystem::updateHit(Vector2 pos) {
    Hit h = raycast(pos);
    hit_ = h.object;
    hitCamera_ = h.canvas ? h.canvas->eventCamera() : nullptr;
}

// Compares the chain of Enter handlers above the hit with the previous one. Going from {A, P} to
// {B, P} sends Exit to A and Enter to B; the shared parent P hears nothing.
void EventSystem::updateHover(Vector2 pos, Vector2 delta) {
    std::vector<GameObject*> now;
    for (GameObject* g = hit_; g; g = g->parent())
        if (!g->isDestroyed() && hasHandler(*g, PointerEvent::Enter)) now.push_back(g);
    const PointerEventData d = eventData(pos, delta);
    // Exits first (innermost first), then enters (innermost first). `pending_` is scrubbed by forget().
    pending_.clear();
    for (GameObject* g : hovered_)
        if (std::find(now.begin(), now.end(), g) == now.end()) pending_.push_back(g);
    std::vector<GameObject*> entering;
    for (GameObject* g : now)
        if (std::find(hovered_.begin(), hovered_.end(), g) == hovered_.end()) entering.push_back(g);
    // Replaced only after both differences are taken, and before any handler runs, so that
    // forget() scrubs the new list.
    hovered_ = now;
    while (!pending_.empty()) {
        GameObject* g = pending_.front();
        // Removed before sending, so no iterator is held while a handler causes forget() to change
        // the list.
        pending_.erase(pending_.begin());
        send(g, PointerEvent::Exit, d);
    }
    pending_ = entering;
    while (!pending_.empty()) {
        GameObject* g = pending_.front();
        pending_.erase(pending_.begin());
        // `entering` was out of forget()'s reach during the exits. An object that died then is
        // missing from `hovered_`, and this lookup skips it without dereferencing it.
        if (std::find(hovered_.begin(), hovered_.end(), g) != hovered_.end()) send(g, PointerEvent::Enter, d);
    }
}

bool EventSystem::process(Input& input) {
    const Vector2 pos = input.pointerPosition();
    const Vector2 delta = input.pointerDelta();
    bool consumed = false;
    if (input.pointerWentDown()) {
        if (pressActive_) release(pos, {}); // the previous release never arrived
        updateHit(pos);
        // Decided before any handler runs, since one may destroy the hit object and clear `hit_`.
        consumed = blockColliders && hit_ != nullptr;
        pressActive_ = true;
        pressPosition_ = pos;
        dragging_ = false;
        eligibleForClick_ = true;
        updateHover(pos, delta);
        // Pressing outside the selected widget deselects it (ends an input field's edit).
        GameObject* selectable = handlerFor(hit_, PointerEvent::Select);
        if (selected_ && &selected_->gameObject() != selectable) setSelected(nullptr);
        press_ = handlerFor(hit_, PointerEvent::Down);
        // A widget that handles Click but not Down still becomes the press target, so release()
        // can match it. The Down sent below then does nothing.
        if (!press_) press_ = handlerFor(hit_, PointerEvent::Click);
        drag_ = handlerFor(hit_, PointerEvent::Drag);
        send(press_, PointerEvent::Down, eventData(pos, delta));
    } else if (pressActive_ && input.pointerHeld()) {
        updateHit(pos);
        updateHover(pos, delta);
        processDrag(pos, delta);
    }
    if (input.pointerWentUp() && pressActive_) {
        // A press and release within one frame runs both blocks; the hit from the press is still
        // current.
        if (!input.pointerWentDown()) updateHit(pos);
        release(pos, delta);
    }
    const Vector2 notches = input.scrollDelta();
    if (notches.x != 0 || notches.y != 0) processScroll(pos, notches);
    // Runs after the pointer, so keys go to the selection this frame's press left, and before the
    // text input request, so that a Tab move counts at once.
    processKeyboard(input);
    input.setTextInputWanted(selected_ && shownInHierarchy(selected_->gameObject()) &&
                             selected_->wantsTextInput());
    return consumed;
}

void EventSystem::processScroll(Vector2 pos, Vector2 notches) {
    // Casts its own ray because the wheel also works with no press active, when `hit_` is null.
    GameObject* target = handlerFor(raycast(pos).object, PointerEvent::Scroll);
    if (!target) return;
    PointerEventData d = eventData(pos, {});
    d.scrollDelta = notches;
    send(target, PointerEvent::Scroll, d);
}

void EventSystem::processKeyboard(Input& input) {
    for (const KeyboardEvent& e : input.keyboardEvents()) {
        // Tab and Shift+Tab never reach the selected widget; Ctrl+Tab does.
        if (!e.isText && e.key == Key::Tab && !e.ctrl) {
            focusNextField(e.shift);
            continue;
        }
        // A field hidden under the player's hands (scaled away, its screen closed) takes no keys.
        if (selected_ && shownInHierarchy(selected_->gameObject()))
            selected_->onKeyboard(e, input.clipboard());
    }
}

void EventSystem::focusNextField(bool backwards) {
    std::vector<InputField*> fields;
    for (GameObject* root : rootObjects())
        collectFields(*root, fields);
    if (fields.empty()) return;
    // With nothing selected, or a widget that isn't a text field, the cast gives null, which
    // matches no entry.
    auto at = std::find(fields.begin(), fields.end(), dynamic_cast<InputField*>(selected_));
    std::size_t next = 0;
    const std::size_t n = fields.size();
    // Going back adds n - 1 instead of subtracting 1, which would wrap below zero: from field 0 of
    // 3, (0 + 2) % 3 = 2, the last.
    if (at == fields.end())
        next = backwards ? n - 1 : 0;
    else
        next = (static_cast<std::size_t>(at - fields.begin()) + (backwards ? n - 1 : 1)) % n;
    fields[next]->activateInputField();
}

void EventSystem::processDrag(Vector2 pos, Vector2 delta) {
    if (!drag_ || (delta.x == 0 && delta.y == 0)) return;
    if (!dragging_) {
        // Measured from the press, not per frame, so slow movement adds up. With a threshold of
        // 10, an offset of (6, 7) is about 9.2 and waits, while (6, 8) is exactly 10 and starts
        // the drag.
        Vector2 moved = pos - pressPosition_;
        if (!dragsAtOnce(*drag_) && moved.length() < dragThreshold) return;
        dragging_ = true;
        send(drag_, PointerEvent::BeginDrag, eventData(pos, delta));
        if (press_ != drag_) {
            // The drag belongs to another widget: the pressed one is released without a click.
            GameObject* pressed = press_;
            // Cleared before sending, so release() won't send a second Up. When one widget is both
            // press and drag target this block is skipped and it can still be clicked after a
            // drag.
            press_ = nullptr;
            eligibleForClick_ = false;
            send(pressed, PointerEvent::Up, eventData(pos, delta));
        }
    }
    // The handlers above may have destroyed the drag target. Otherwise the frame that begins a
    // drag also delivers its first Drag.
    if (dragging_ && drag_) send(drag_, PointerEvent::Drag, eventData(pos, delta));
}

void EventSystem::release(Vector2 pos, Vector2 delta) {
    const PointerEventData d = eventData(pos, delta);
    send(press_, PointerEvent::Up, d);
    // Tests `press_` again because the Up handler may have destroyed it. Climbing from the hit
    // lets a release over a button's child count as a click on the button.
    if (press_ && eligibleForClick_ && handlerFor(hit_, PointerEvent::Click) == press_)
        send(press_, PointerEvent::Click, d);
    if (dragging_ && drag_) send(drag_, PointerEvent::EndDrag, d);
    press_ = drag_ = nullptr;
    dragging_ = false;
    pressActive_ = false;
    eligibleForClick_ = false;
    hit_ = nullptr; // the finger left the screen: everything hovered is exited
    hitCamera_ = nullptr;
    // With `hit_` null the new hover chain is empty, so each object still hovered gets its Exit.
    updateHover(pos, delta);
}

} // namespace engine
