#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

#include <cstdint>
#include <vector>

namespace engine {

class Application;
class Canvas;
class GameObject;
class Input;
class Selectable;

/// Routes the pointer to the UI. Installs itself as the application's UI pointer handler, so it runs
/// before the frame's updates and before the 3D colliders get the press. One per application; it
/// must not outlive it.
///
/// Hit testing takes the topmost raycast target under the pointer: overlay canvases first (higher
/// sorting order first), then camera canvases, then world-space canvases; inside a canvas, later
/// siblings lie on top. Inactive objects, and objects scaled to zero on x or y together with
/// everything below them, receive nothing. Each event goes to the first object from the hit upwards
/// that handles its kind. A click needs the press and the release on the same widget; a drag that
/// belongs to another widget (a scroll view around a button) cancels the click. Enter and exit
/// follow the finger while it is down, as on a touch screen.
class EventSystem {
  public:
    explicit EventSystem(Application& app);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The installed event system, or null.
    [[nodiscard]] static EventSystem* current();

    /// Pixels the pointer must travel before a drag begins (sliders start at once).
    float dragThreshold = 10;
    /// A press that lands on a raycast target is kept from the 3D colliders.
    bool blockColliders = true;

    struct Hit {
        GameObject* object = nullptr;
        Canvas* canvas = nullptr;
    };
    /// The topmost raycast target at a screen point.
    [[nodiscard]] Hit raycast(Vector2 screen) const;
    /// Whether a raycast target lies under the pointer now.
    [[nodiscard]] bool isPointerOverUi() const;

    /// The selected widget (a focused input field, the last pressed button), or null.
    [[nodiscard]] Selectable* selected() const { return selected_; }
    /// Deselects the old widget, then selects the new one.
    void setSelected(Selectable* s);

    [[nodiscard]] GameObject* pressTarget() const { return press_; }
    [[nodiscard]] bool dragging() const { return dragging_; }

    /// The root objects it looks through: the persistent scene's, then the active scene's.
    [[nodiscard]] std::vector<GameObject*> rootObjects() const;

    /// Moves the focus to the next shown, interactable text field in hierarchy order (the previous
    /// one when `backwards`), round to the first; with no field focused, to the first (last).
    void focusNextField(bool backwards);

    /// Handles this frame's pointer, wheel and keyboard; true when a fresh press landed on the UI
    /// and is kept from colliders.
    bool process(Input& input);

    /// Drops every reference to a dying object or widget (called from widget destructors).
    void forget(GameObject* g);
    void forget(Selectable* s);

  private:
    PointerEventData eventData(Vector2 pos, Vector2 delta) const;
    void send(GameObject* target, PointerEvent kind, const PointerEventData& d);
    void updateHover(Vector2 pos, Vector2 delta);
    void processDrag(Vector2 pos, Vector2 delta);
    void release(Vector2 pos, Vector2 delta);
    void updateHit(Vector2 pos);
    void processScroll(Vector2 pos, Vector2 notches);
    void processKeyboard(Input& input);

    Application& app_;
    EventSystem* previous_ = nullptr;
    Selectable* selected_ = nullptr;
    GameObject* hit_ = nullptr;
    const Camera* hitCamera_ = nullptr;
    GameObject* press_ = nullptr;
    GameObject* drag_ = nullptr;
    std::vector<GameObject*> hovered_;
    std::vector<GameObject*> pending_; ///< enter/exit targets still to be told
    Vector2 pressPosition_{};
    bool pressActive_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    std::uint64_t forgotten_ = 0;
};

} // namespace engine
