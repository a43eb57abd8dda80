/*
 * Reads the shared draw state through the base class, then the mesh name.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/FieldReader.h"

namespace engine {

void MeshRenderer::deserialize(FieldReader& f) {
    Renderer::deserialize(f);
    meshName = f.getString("mesh", meshName);
}

} // namespace engine
