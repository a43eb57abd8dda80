#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {
class Canvas;
class RectTransform;
} // namespace engine

namespace game {

/// Lifts a screen above the on-screen keyboard while one of its input fields is edited, so the
/// field stays in sight; the screen rests at anchored position (0, 0) otherwise.
class InputfieldSlideScreen : public engine::Behaviour {
  public:
    /// The screen's canvas; the nearest one above the screen when the scene names none.
    engine::Canvas* canvas = nullptr;
    /// A field of the screen is being edited (set by its `InputfieldFocused`).
    bool InputFieldActive = false;
    /// The rectangle of the field being edited.
    engine::RectTransform* childRectTransform = nullptr;

    void deserialize(engine::FieldReader& f) override;
    void awake() override;
    /// After every frame's other work: the slide.
    void lateUpdate() override;

    /// Keyboard height in pixels: the screen height less the visible frame; 0 when the frame
    /// cannot be read.
    [[nodiscard]] static float GetKeyboardHeight(float screenHeight);
};

} // namespace game
