#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class RectTransform;

/// Something a canvas draws (images, texts). Only graphics are hit by the pointer, and only while
/// `raycastTarget` is set.
class Graphic : public Behaviour {
  public:
    ~Graphic() override;

    Color color = Color::white();
    bool raycastTarget = true;

    [[nodiscard]] RectTransform* rectTransform() const;
    /// Sets only the alpha of the colour.
    void setAlpha(float a) { color.a = a; }

    void deserialize(FieldReader& f) override;

  protected:
    Graphic() = default;
};

} // namespace engine
