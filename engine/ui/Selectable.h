#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerHandler.h"

#include <string>

namespace engine {

class Clipboard;
class Image;
struct KeyboardEvent;

/// Base of the widgets the player presses (buttons, sliders, input fields): the interactable flag,
/// selection, and an optional sprite swap on the target image while pressed or not interactable.
/// The swap goes through the image's override sprite, so the sprite name screens read as state stays.
class Selectable : public Behaviour, public PointerHandler {
  public:
    ~Selectable() override;

    [[nodiscard]] bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    /// The image that shows the press states (default: the image on the same object).
    Image* targetGraphic = nullptr;
    std::string pressedSpriteName;
    std::string disabledSpriteName;

    [[nodiscard]] bool isPressed() const { return pressed_; }
    /// Active, enabled and interactable.
    [[nodiscard]] bool isInteractable() const { return interactable_ && isActiveAndEnabled(); }
    /// Makes this the event system's selected widget.
    void select();

    /// Selection hooks, called by the event system.
    virtual void onSelect() {}
    virtual void onDeselect() {}
    /// Keyboard hooks while selected: whether typed text is wanted, and each key or text event.
    [[nodiscard]] virtual bool wantsTextInput() const { return false; }
    virtual void onKeyboard(const KeyboardEvent&, Clipboard&) {}

    [[nodiscard]] bool handles(PointerEvent kind) const override;
    void onPointerEvent(PointerEvent kind, const PointerEventData& data) override;

    void deserialize(FieldReader& f) override;
    void awake() override;
    void onDisable() override;

  protected:
    Selectable() = default;
    /// Reads the fields every selectable shares.
    void readSelectable(FieldReader& f);
    void refreshSprite();

  private:
    Image* target() const;
    bool interactable_ = true;
    bool pressed_ = false;
};

} // namespace engine
