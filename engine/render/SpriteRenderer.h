#pragma once
#include "engine/render/Renderer.h"

namespace engine {

/// Draws a sprite by name in the 3D scene.
class SpriteRenderer : public Renderer {
  public:
    /// "" when none.
    std::string spriteName;
    bool flipX = false, flipY = false;
    void deserialize(FieldReader& f) override;
};

} // namespace engine
