#pragma once
#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class GameObject;

/// The kinds of pointer events the event system sends to widgets.
enum class PointerEvent { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag, Select, Scroll };

/// What a widget learns about the pointer with each event.
struct PointerEventData {
    Vector2 position{};             ///< screen pixels, origin bottom-left
    Vector2 delta{};                ///< movement since the last frame
    Vector2 pressPosition{};        ///< where the press began
    Vector2 scrollDelta{};          ///< wheel notches (Scroll only)
    GameObject* hit = nullptr;      ///< the raycast target under the pointer (may be null)
    const Camera* camera = nullptr; ///< event camera of the canvas that was hit (null: overlay)
};

} // namespace engine
