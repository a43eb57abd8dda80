/*
 * Reads the shared draw state through the base class, then the sprite's name and mirror flags.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/assets/FieldReader.h"

namespace engine {

void SpriteRenderer::deserialize(FieldReader& f) {
    Renderer::deserialize(f);
    spriteName = f.getString("sprite", spriteName);
    flipX = f.getBool("flipX", flipX);
    flipY = f.getBool("flipY", flipY);
}

} // namespace engine
